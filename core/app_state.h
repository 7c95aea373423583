// The program's one record of settings and derived paths, and the table of supported games:
// the one place that states how the two games differ.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform.h"

namespace wrax {

inline constexpr const char* kDefaultNameFormat = "ddmmmyy-hhnnss";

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

using ScriptBody = std::vector<ScriptLine>;

// A source port's folder for the user's own files, demos among them: a mod folder below it
// holds a demos folder, as in the game folder. The port searches it before the game folder, so a
// script left in it runs instead of the one in the base folder.
struct UserGameFolder {
    platform::KnownFolder base;
    const char* subfolder;  // with its trailing backslash
    const char* client;     // the port's name, as players know it
};

struct GameInfo {
    const char* id;  // also the CurrentGame value
    std::string AppState::*folder;
    std::string AppState::*base;
    // The original executable first, then today's source ports, which read scripts from the
    // same base folder.
    std::vector<const char*> executables;
    const char* baseSubfolder;
    const char* defaultFolder;
    const char* settingsKey;  // without its '='
    const char* displayName;
    // What follows the common header, by ScriptKind.
    std::array<ScriptBody, 3> scripts;
    // What a demo's name ends in; '#' stands for the network protocol's number.
    std::vector<const char*> demoExtensions;
    std::vector<UserGameFolder> userFolders;
    // Where the stores put the game, looked up at the first start. The Steam app, found in
    // every Steam library by its manifest; nullptr for none.
    const char* steamAppId;
    // Registry values that name the game's folder, tried in order after Steam.
    std::vector<platform::RegistryValue> installKeys;
    // The original client builds "<game dir>/demos/<name><first extension>" in a buffer of this
    // many bytes and cuts what does not fit; 0 where that buffer is no tighter than Windows' own
    // path limit.
    size_t recordPathBytes;
    // Characters a client reads as something else at the start of record's argument.
    const char* nameMayNotStartWith;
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

// The folder with its last character dropped, whatever it is; empty stays empty.
std::string DisplayFolder(const std::string& folder);

std::string EnsureTrailingBackslash(std::string path);

bool IsInstalled(const AppState& state, const GameInfo& game);

}  // namespace wrax
