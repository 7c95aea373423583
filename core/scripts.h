// The console scripts kept in each installed game's base folder.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "folder_cache.h"
#include "moment.h"
#include "platform.h"
#include "scan.h"

namespace wrax {

inline constexpr const char* kStartScriptName = "wrax1.cfg";
inline constexpr const char* kStopScriptName = "wrax0.cfg";

// The complete bytes of one script, every line ended by CR LF. Where a client of the game asks it
// (ClientInfo::cachesScriptLength), a start script, live or idle, ends in a comment line
// that makes it as long as the live one for a name of kMaxDemoNameBytes.
std::string ScriptText(const GameInfo& game, ScriptKind kind, const std::string& demoName);

std::string ScriptPath(const AppState& state, const GameInfo& game, ScriptKind kind);

// True when the file's first line is the header of a script Wrax writes, of any version.
bool IsWraxScript(const std::string& bytes);

// The demo name a live start script of the game records under: a script Wrax wrote, of any
// version, that holds the game's record command with a quoted name. Nothing for the idle script
// and for a script Wrax did not write.
std::optional<std::string> RecordedName(const GameInfo& game, const std::string& bytes);

// A live start script left in a game's base folder by a run of Wrax that ended without writing
// the idle one (a crash, a hang, End task): every start key press since recorded under its one
// name, each recording over the last.
struct LeftLiveScript {
    std::string path;
    // The file's last change: about when that run of Wrax ended.
    Moment written;
    std::string demoName;
    // Demos of that name, with any of the game's demo endings, in any of its demos folders, that
    // changed after the script did: each may hold only the last of several recordings.
    std::vector<std::string> changedDemos;
};

// The copy of a write of `path` that Windows redirected into the user's VirtualStore below
// `localAppData`, as it does for a program it virtualises writing below Program Files: a copy
// there that holds `bytes` and changed moments ago. Empty when the write reached `path`.
std::string RedirectedWrite(const std::string& path, const std::string& bytes,
                            const std::string& localAppData);

// What a pass did for one game.
struct GameOutcome {
    enum class State { NotInstalled, Written, Failed };
    State state = State::NotInstalled;
    // The first file that could not be written, and why.
    std::string failedPath;
    platform::ErrorCode error = 0;
    // Whether the base folder was missing when the write failed: the usual cause is a folder
    // other than the game's picked.
    bool baseFolderMissing = false;
    // Where Windows put the start script instead of the base folder; empty when it did not.
    std::string redirectedTo = {};
};

struct PassResult {
    // The files that hold what the pass meant them to: written now, or a stop script found
    // holding it already.
    std::vector<std::string> inPlace;
    std::vector<std::string> failed;
    // In the order of kGames.
    std::array<GameOutcome, kGameCount> games;
};

// The start and stop scripts, under state.DemoName, for every game the scan found installed. A
// file that cannot be written is left as it was and the pass goes on. A stop script that already
// holds its bytes is left as it is.
PassResult WriteScripts(const AppState& state, const Scan& scan, FolderCache& cache,
                        const platform::KnownFolders& known);

// The idle start script in one game's base folder, if the game is installed there: a folder the
// program no longer refreshes must not keep a live one.
void WriteIdleScript(const AppState& state, const GameInfo& game, PassResult& result);

}  // namespace wrax
