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

    bool operator==(const WatchTarget&) const = default;
    // Asks for the same notification, whether or not the folder is known to be the same.
    bool SameNotification(const WatchTarget& other) const {
        return folder == other.folder && subtree == other.subtree && changes == other.changes &&
               game == other.game;
    }
};

// What became of a target's notification.
enum class WatchState {
    Failed,     // the system would not watch it
    Armed,      // watched from now on
    Continued,  // the same notification as before, armed all along
};

struct WatchPlan {
    std::vector<WatchTarget> targets;
    // Of each game's folders, in the order of kGames, how many could not be given a watch.
    std::array<size_t, kGameCount> leftOut{};
};

// The change notifications: the Win32 program's, waited on by its message loop; the tests'
// stand-ins.
class FolderWatcher {
  public:
    virtual ~FolderWatcher() = default;
    // Watches exactly these targets from now on, keeping the notification of a target watched
    // already while it is the same folder: a settled target is taken for the same, any other is
    // asked which folder it is. Returns what became of each target.
    virtual std::vector<WatchState> WatchFolders(const std::vector<WatchTarget>& targets) = 0;
    // The watched folders whose change has been told but not yet handled.
    virtual std::vector<std::string> FoldersChanged() = 0;
};

// What to watch of the scan's folders within `limit` notifications: first each game's roots, so
// no game goes unseen; then the base folders' demos folders; then the mods', a game at a time in
// turn, so that a game with many does not push out the other's. Every root and base folder is
// watched for its folder names too, so a demos folder moved away or made again is watched again
// at once.
WatchPlan PlanWatch(const Scan& scan, size_t limit = kMaxWatchedFolders);

}  // namespace wrax
