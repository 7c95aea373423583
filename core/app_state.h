// The program's one record of settings and derived paths, and the table of supported games:
// the one place that states how the two games differ.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace wrax {

inline constexpr const char* kDefaultNameFormat = "ddmmmyy-hhnnss";

// How often the live scripts are written again, so a name is never older than that.
inline constexpr unsigned kRefreshIntervalMs = 10000;

struct AppState {
    // Each game at its default folder.
    AppState();

    std::string AppFolder;
    std::string NamePrefix;
    std::string NameFormat = kDefaultNameFormat;
    std::string Q2Folder;
    std::string Q2Base;
    std::string Q3Folder;
    std::string Q3Base;
    std::string CurrentGame;
    std::string DemoName;
};

// The order of the script bodies in GameInfo.
enum class ScriptKind { Start, Stop, Idle };

struct ScriptLine {
    const char* text;
    bool appendQuotedDemoName = false;
};

using ScriptBody = std::initializer_list<ScriptLine>;

// A folder below one of the system's.
struct KnownSubfolder {
    platform::KnownFolder base = {};
    const char* subfolder = "";  // without a separator after it, as GameInfo::baseFolder
};

// What a client's record command does with a byte outside ASCII on the way to a file name.
enum class HighBytes {
    AsTheyStand,  // opened through the ANSI code page, as the program writes the name
    Replaced,     // every byte outside printable ASCII becomes another character
    ReadAsUtf8,   // taken for UTF-8: code-page text becomes other characters
};

// One game program, as its own source has it; the game table cites the file and function beside
// each value. A field left out means the client asks nothing there.
struct ClientInfo {
    const char* name = "";  // as players know it
    // Its Windows programs, 32-bit and 64-bit builds; a program name counts for one client only.
    std::initializer_list<const char*> programs = {};
    // Its folder for the user's own files, demos among them (a mod folder below it holds a demos
    // folder, as in the game folder). It searches there before the game folder, so a script left
    // in it runs instead of the one in the base folder.
    std::optional<KnownSubfolder> homeFolder = {};
    // It builds "./<game dir>/demos/<name><first extension>" from its working folder, the game
    // folder, in a buffer of this many bytes and cuts what does not fit; Windows then opens it
    // from the game folder. 0 where it builds the path with room to spare.
    size_t recordPathBytes = 0;
    // It keeps the length of a script it has read and reads that many bytes the next time, so
    // every start script, live or idle, must be as long as every other.
    bool cachesScriptLength = false;

    // What its record command does with the argument on the way to a file name. Bytes of it
    // kept; 0 where only the path limits the name.
    size_t maxNameBytes = 0;
    HighBytes highBytes = HighBytes::AsTheyStand;
    // Sequences that make it refuse the path: the name and the extension's dot after it count.
    std::initializer_list<const char*> refusedRuns = {};
    // Bytes it splits the path at wherever they stand, the trail byte of a double-byte character
    // included.
    const char* separators = "";
    // Characters it reads as something else at the start of the argument.
    const char* optionMarks = "";
    // Endings it drops from the name, or where it adds no extension of its own, by case.
    std::initializer_list<const char*> keptExtensions = {};
    // Windows virtualises it as it does Wrax (it declares no execution level): it finds the
    // scripts in the user's VirtualStore when Windows put them there. A client that declares
    // one reads only the game folder itself.
    bool readsVirtualStore = false;
};

// The game table's lists are initializer lists, so the whole table is constant data the compiler
// lays out: no code builds it at start.
struct GameInfo {
    const char* id;  // also the CurrentGame value
    std::string AppState::*folder;
    std::string AppState::*base;
    // The game dir below the game folder that holds its own files, without a separator.
    const char* baseFolder;
    const char* defaultFolder;
    const char* settingsKey;  // without its '='
    const char* displayName;
    // What follows the common header, by ScriptKind.
    std::array<ScriptBody, 3> scripts;
    // What a demo's name ends in; '#' stands for the network protocol's number.
    std::initializer_list<const char*> demoExtensions;
    // Where the stores put the game, looked up at the first start. The Steam app, found in
    // every Steam library by its manifest; nullptr for none.
    const char* steamAppId;
    // Registry values that name the game's folder, tried in order after Steam.
    std::initializer_list<platform::RegistryValue> installKeys;
    // Folders where a store installs the game, tried after those.
    std::initializer_list<KnownSubfolder> storeFolders;
    // The original program first, then today's source ports, which read scripts from the same
    // base folder.
    std::initializer_list<ClientInfo> clients;
    // The file below each game dir where the game saves its settings; nullptr where none of its
    // clients records by itself.
    const char* savedConfig = nullptr;
    // What a demo is called while it is being recorded, renamed when it stops; nullptr where
    // every client records straight into the demo's own name.
    const char* unfinishedEnding = nullptr;
};

inline constexpr size_t kGameCount = 2;

// Quake 2 first: every pass over the games goes in this order.
extern const std::array<GameInfo, kGameCount> kGames;
const GameInfo& Quake2();
const GameInfo& Quake3();
const GameInfo* FindGame(std::string_view id);
// The game's place in kGames, the order of every per-game array.
size_t IndexOf(const GameInfo& game);

// The only way a folder field changes, so the base folder always follows it.
void SetGameFolder(AppState& state, const GameInfo& game, std::string folder);

// The text with its last character dropped, whatever it is (a whole double-byte character);
// empty stays empty. A folder as the window shows it, "C:\Quake3", and a subfolder as the texts
// name it, "baseq3", both drop their trailing backslash so.
std::string WithoutLastChar(const std::string& text);

std::string EnsureTrailingBackslash(std::string path);

// The folder, below a base or mod folder, that a game records its demos into.
inline constexpr const char* kDemoFolderName = "demos";

// A game dir (a base or mod folder) below the folder that holds it, both with their trailing
// backslash: "C:\Quake3\" and "baseq3" give "C:\Quake3\baseq3\".
std::string GameDirPath(const std::string& root, std::string_view gameDir);
// The demos folder of a game dir given with its trailing backslash.
std::string DemosPath(const std::string& gameDir);

// One of the game's programs that the folder holds, `first` asked about before the others;
// nullptr when it holds none.
const char* InstalledProgram(const std::string& folder, const GameInfo& game,
                             const char* first = nullptr);
bool IsInstalled(const AppState& state, const GameInfo& game);

// Whether a client of the game keeps a script's length (ClientInfo::cachesScriptLength).
bool CachesScriptLength(const GameInfo& game);

}  // namespace wrax
