// Change notifications on the folders where games record demos, waited on by the message loop
// alongside the window messages: no polling, no second thread.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "demo_files.h"
#include "scoped_handle.h"

namespace wrax {

class FolderWatch {
  public:
    // Watches each game's roots that exist for folders appearing in them, and, as Wine does not
    // report changes below the top folder of a watched tree, each subfolder's "demos" folder by
    // itself, or the subfolder for its "demos" folder to appear when the game has not recorded
    // there yet. Called after every pass: the notifications are only made again when that set
    // of folders changed.
    void Watch(const GameRoots& roots);
    // How many of each game's folders, in the order of kGames, the last Watch left out, as the
    // message loop can wait on only so many.
    const std::array<size_t, kGameCount>& LeftOut() const { return leftOut_; }
    // One handle per watched folder, signalled on a change below it.
    const std::vector<HANDLE>& Handles() const { return handles_; }
    // Arms the signalled handle for the next change.
    void Rearm(size_t index);
    // Closes every handle that can no longer be waited on; false when none was found.
    bool DropBroken();

  private:
    struct Target {
        std::string folder;
        bool subtree;
        DWORD changes;  // FILE_NOTIFY_CHANGE_ flags
        size_t game;
        bool operator==(const Target& other) const {
            return folder == other.folder && subtree == other.subtree && changes == other.changes &&
                   game == other.game;
        }
    };

    static std::vector<Target> TargetsBelow(const GameRoots& roots);
    static Target DemosTarget(const std::string& subfolder, size_t game);
    void Drop(size_t index);
    void Clear();

    std::vector<Target> targets_;
    std::vector<OwnedChangeHandle> owned_;
    // The same handles, in the one array the wait takes.
    std::vector<HANDLE> handles_;
    std::array<size_t, kGameCount> leftOut_ = {};
    // The roots that existed at the last look below them, and whether a notification has come
    // since, so that the folders below may have changed.
    GameRoots watchedRoots_;
    bool stale_ = true;
};

}  // namespace wrax
