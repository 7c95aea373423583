// Which of the scan's folders the change notifications watch, and for what.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "scan.h"

namespace wrax {

// The message loop waits on at most MAXIMUM_WAIT_OBJECTS handles, one of them its queue.
inline constexpr size_t kMaxWatchedFolders = 63;

enum class WatchFor { NewFolders, NewFiles };

// One change notification.
struct WatchTarget {
    std::string folder;  // with its trailing backslash
    bool subtree;
    WatchFor changes;
    size_t game;
    // Known to be the same folder as at the last pass.
    bool settled = false;
    bool operator==(const WatchTarget& other) const {
        return folder == other.folder && subtree == other.subtree && changes == other.changes &&
               game == other.game;
    }
};

struct WatchPlan {
    std::vector<WatchTarget> targets;
    // Of each game's folders, in the order of kGames, how many could not be given a watch.
    std::array<size_t, kGameCount> leftOut{};
};

// What to watch of the folders, in their order, within `limit` notifications: every root and
// base folder for its folder names too, so a demos folder moved away or made again is watched
// again at once.
WatchPlan PlanWatch(const std::vector<DemoFolder>& folders, size_t limit = kMaxWatchedFolders);

}  // namespace wrax
