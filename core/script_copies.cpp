// The copies of the scripts kept live and idled.
#include "script_copies.h"

#include <algorithm>

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

namespace {

bool HoldsCopy(const std::vector<ScriptCopy>& copies, const std::string& path) {
    return std::any_of(copies.begin(), copies.end(),
                       [&](const ScriptCopy& copy) { return SamePath(copy.file.path, path); });
}

// While the base folder's writes land in the VirtualStore, the scripts go where each port that
// searches a folder for the user first will find them: the base game dir, made if missing, of
// each such folder the scan found (the port has run).
void AddCopiesForUser(const GameInfo& game, const GameScan& scan, GameChecks& checks) {
    for (const GameRoot& root : scan.roots) {
        std::string dir = GameDirPath(root.path, game.baseFolder);
        if (root.client == nullptr || !platform::MakeFolder(WithoutLastChar(dir))) {
            continue;
        }
        for (auto [name, kind] : {std::pair{kStartScriptName, ScriptKind::Start},
                                  {kStopScriptName, ScriptKind::Stop}}) {
            if (!HoldsCopy(checks.copies, dir + name)) {
                checks.copies.push_back({{dir + name, root.client, {}}, kind});
            }
        }
        checks.redirect->keptForUser.push_back({dir, root.client, {}});
    }
}

}  // namespace

void KeepCopiesLive(const AppState& state, const Scan& scan, PassChecks& checks) {
    for (const GameInfo& game : kGames) {
        GameChecks& found = checks[IndexOf(game)];
        if (found.redirect) {
            AddCopiesForUser(game, scan.Of(game), found);
        }
        std::vector<ScriptCopy> live;
        for (ScriptCopy& copy : found.copies) {
            // Not flushed: a pass lost to a power cut is written again by the next one.
            if (platform::ReplaceFileWhole(copy.file.path,
                                           ScriptText(game, copy.kind, state.DemoName),
                                           platform::Durability::Cached)) {
                live.push_back(std::move(copy));
            } else if (platform::IsPlainFile(copy.file.path)) {
                found.strayScripts.push_back(std::move(copy.file));
            }
        }
        found.copies = std::move(live);
        if (found.redirect) {
            std::vector<GameDirFile>& kept = found.redirect->keptForUser;
            kept.erase(std::remove_if(kept.begin(), kept.end(),
                                      [&](const GameDirFile& dir) {
                                          return !HoldsCopy(found.copies,
                                                            dir.path + kStartScriptName);
                                      }),
                       kept.end());
        }
    }
}

void IdleGame(const AppState& state, const GameInfo& game, const std::vector<ScriptCopy>& copies,
              PassResult& result) {
    WriteIdleScript(state, game, result);
    for (const ScriptCopy& copy : copies) {
        if (copy.kind != ScriptKind::Start) {
            continue;
        }
        // Flushed: the idle script must outlast the program.
        bool idled = platform::ReplaceFileWhole(
            copy.file.path, ScriptText(game, ScriptKind::Idle, ""), platform::Durability::Flushed);
        (idled ? result.inPlace : result.failed).push_back(copy.file.path);
    }
}

PassResult IdleGames(const AppState& state, const PassChecks& lastChecks) {
    PassResult result;
    for (const GameInfo& game : kGames) {
        IdleGame(state, game, lastChecks[IndexOf(game)].copies, result);
    }
    return result;
}

}  // namespace wrax
