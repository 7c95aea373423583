// The choice of change notifications for the scan's folders.
#include "watch_plan.h"

#include <algorithm>

namespace wrax {

namespace {

// Where to watch for a change in the game dir's demos folder: a demos folder the game has not
// made yet is made in the game dir, and the demo in it at once. A base folder's demos folder
// that is moved away, deleted or made again changes the base folder's names.
std::vector<WatchTarget> TargetsFor(const GameDir& dir, size_t game) {
    WatchTarget ofDir = {dir.path, false, WatchFor::NewFolders, game, dir.settled};
    if (!dir.demos.exists) {
        return {ofDir};
    }
    WatchTarget ofFiles = {dir.demos.path, false, WatchFor::NewFiles, game, dir.demos.settled};
    if (dir.IsBase()) {
        return {ofFiles, ofDir};
    }
    return {ofFiles};
}

}  // namespace

WatchPlan PlanWatch(const Scan& scan, size_t limit) {
    WatchPlan plan;
    auto add = [&](const std::vector<WatchTarget>& targets, size_t game) {
        if (plan.targets.size() + targets.size() > limit) {
            ++plan.leftOut[game];
            return false;
        }
        plan.targets.insert(plan.targets.end(), targets.begin(), targets.end());
        return true;
    };
    std::vector<size_t> roots;
    std::array<std::vector<const GameDir*>, kGameCount> mods;
    for (size_t game = 0; game < kGameCount; ++game) {
        for (const GameRoot& root : scan.games[game].roots) {
            if (add({{root.path, false, WatchFor::NewFolders, game, root.settled}}, game)) {
                roots.push_back(plan.targets.size() - 1);
            }
            for (const GameDir& dir : root.gameDirs) {
                if (!dir.IsBase()) {
                    mods[game].push_back(&dir);
                }
            }
        }
    }
    for (size_t game = 0; game < kGameCount; ++game) {
        for (const GameRoot& root : scan.games[game].roots) {
            for (const GameDir& dir : root.gameDirs) {
                if (dir.IsBase()) {
                    add(TargetsFor(dir, game), game);
                }
            }
        }
    }
    size_t turns = 0;
    for (const std::vector<const GameDir*>& ofGame : mods) {
        turns = std::max(turns, ofGame.size());
    }
    for (size_t turn = 0; turn < turns; ++turn) {
        for (size_t game = 0; game < kGameCount; ++game) {
            if (turn < mods[game].size()) {
                add(TargetsFor(*mods[game][turn], game), game);
            }
        }
    }
    // Windows reports changes anywhere below a tree's top folder, which covers the folders left
    // out there; Wine does not, which the emblem's tooltip tells.
    for (size_t root : roots) {
        WatchTarget& target = plan.targets[root];
        if (plan.leftOut[target.game] > 0) {
            target.subtree = true;
            target.changes = WatchFor::NewFiles;
        }
    }
    return plan;
}

}  // namespace wrax
