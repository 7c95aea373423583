// What can still lose a recording after the scripts were written: a script the game runs instead
// of Wrax's, scripts Windows put where the game does not look, a game that records by itself, a
// recording cut short, or a drive too full for a long demo. The checks only look; the copies of
// Wrax's scripts they find are written with the scripts (script_copies.h).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "folder_cache.h"
#include "platform.h"
#include "scan.h"
#include "scripts.h"

namespace wrax {

// A file in a game dir: the base folder or a mod's, in the game folder or in a source port's
// folder for the user.
struct GameDirFile {
    std::string path;
    // The source port whose folder for the user holds it; nullptr in the game folder.
    const char* client;
    // The mod whose folder holds it; empty in the base folder.
    std::string mod;
};

// A script of Wrax's own where a client looks before the base folder.
struct ScriptCopy {
    GameDirFile file;
    ScriptKind kind;  // Start or Stop
};

// A wrax1.cfg or wrax0.cfg that a client finds before the one in the base folder and that Wrax
// did not write, or cannot write: it records under the same old name every time.
using StrayScript = GameDirFile;

// Windows put the base folder's scripts in the user's VirtualStore, where only the clients it
// virtualises too look.
struct Redirect {
    std::string from;  // the base folder
    std::string to;    // the start script's copy there
    // The game dirs in source ports' folders for the user where Wrax keeps the scripts instead,
    // as those ports search them first.
    std::vector<GameDirFile> keptForUser;
};

// A drive a game records to, with less room than a long recording takes.
struct LowRoom {
    std::string drive;
    unsigned long long freeBytes;
};

struct GameChecks {
    std::vector<StrayScript> strayScripts;
    std::vector<LowRoom> lowRoom;
    // Scripts Wrax wrote, found where the game looks before the base folder: kept live with the
    // base folder's, not warned about.
    std::vector<ScriptCopy> copies = {};
    // Saved settings that make the game record by itself.
    std::vector<GameDirFile> autoRecording = {};
    // Recordings the game never finished.
    std::vector<std::string> cutShort = {};
    std::optional<Redirect> redirect = {};

    bool Found() const {
        return !strayScripts.empty() || !lowRoom.empty() || !autoRecording.empty() ||
               !cutShort.empty() || redirect.has_value();
    }
};

// In the order of kGames; nothing for a game that is not installed.
using PassChecks = std::array<GameChecks, kGameCount>;

// What a demo of an hour's busy play at a high snapshot rate can take; the measurements behind it
// are in recording_checks.cpp.
extern const unsigned long long kLongRecordingBytes;

// The part of a path that names its drive: "C:", or "\\server\share"; the path itself when it
// has neither.
std::string DriveOf(const std::string& path);

// The free bytes of a folder's drive; nothing when the system cannot tell (it does not exist).
// The program asks platform::FreeBytes through its environment, which the tests stand in for.
using FreeBytesOf = std::function<std::optional<unsigned long long>(const std::string& folder)>;

// The drives of these folders, each once, that have less than `needed` bytes free. A folder the
// system cannot tell about is left out.
std::vector<LowRoom> DrivesLowOnRoom(const std::vector<std::string>& folders,
                                     unsigned long long needed, const FreeBytesOf& freeBytes);

// True when a saved config's text sets cl_autoRecordDemo to a number other than 0, as the game
// reads it: the last setting wins, and the value counts up to its first non-digit.
bool RecordsByItself(const std::string& config);

// A recording stops growing between two snapshots; one unchanged for this long has stopped.
inline constexpr long long kStoppedGrowingMs = 30'000;

using IsHeldOpen = std::function<bool(const std::string& path)>;

// The files of these demos folders that end in `ending` (what a demo is called while it is
// recorded), have not changed for kStoppedGrowingMs and are held open by no program: recordings
// the game never finished. Only read, never opened to write.
std::vector<std::string> CutShortRecordings(const std::vector<std::string>& demoFolders,
                                            const std::string& ending, FolderCache& cache,
                                            const IsHeldOpen& heldOpen = platform::IsHeldOpen);

// Every check for every game the scan found installed, in its roots, after the pass's writes: a
// few file tests a game dir and one free-space query a drive.
PassChecks CheckRecordings(const Scan& scan, FolderCache& cache, const PassResult& pass,
                           const FreeBytesOf& freeBytes);

}  // namespace wrax
