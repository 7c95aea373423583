// The choice of change notifications for the scan's folders.
#include "watch_plan.h"

#include <cstring>

namespace wrax {

namespace {

// Where to watch for a change in the folder: a demos folder the game has not made yet is made
// in its parent, and the demo in it at once. A base folder's demos folder that is moved away,
// deleted or made again changes the base folder's names.
std::vector<WatchTarget> TargetsFor(const DemoFolder& folder) {
    if (!folder.HoldsDemos()) {
        return {{folder.path, false, WatchFor::NewFolders, folder.game, folder.settled}};
    }
    std::string parent =
        folder.path.substr(0, folder.path.size() - std::strlen(kDemoFolderName) - 1);
    WatchTarget ofParent = {std::move(parent), false, WatchFor::NewFolders, folder.game,
                            folder.gameDirSettled};
    if (!folder.exists) {
        return {ofParent};
    }
    WatchTarget ofFiles = {folder.path, false, WatchFor::NewFiles, folder.game, folder.settled};
    if (folder.kind == DemoFolderKind::Base) {
        return {ofFiles, ofParent};
    }
    return {ofFiles};
}

}  // namespace

WatchPlan PlanWatch(const std::vector<DemoFolder>& folders, size_t limit) {
    WatchPlan plan;
    std::vector<size_t> roots;
    for (const DemoFolder& folder : folders) {
        std::vector<WatchTarget> targets = TargetsFor(folder);
        if (plan.targets.size() + targets.size() > limit) {
            ++plan.leftOut[folder.game];
            continue;
        }
        if (!folder.HoldsDemos()) {
            roots.push_back(plan.targets.size());
        }
        plan.targets.insert(plan.targets.end(), targets.begin(), targets.end());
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
