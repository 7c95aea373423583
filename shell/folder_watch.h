// Change notifications on the folders where games record demos, waited on by the message loop
// alongside the window messages: no polling, no second thread.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "scoped_handle.h"
#include "watch_plan.h"

namespace wrax {

class FolderWatch {
  public:
    // Watches exactly these targets, in their order, keeping the notification of a folder
    // watched already while it is still the same folder: one moved away, whose handle would
    // follow it, or made again, is watched afresh. A settled target is taken for the same.
    // Returns what became of each target.
    std::vector<WatchState> Watch(const std::vector<WatchTarget>& targets);
    // The folders whose handles are signalled: a change not handled yet.
    std::vector<std::string> Signalled() const;
    // One handle per watched folder, signalled on a change below it.
    const std::vector<HANDLE>& Handles() const { return handles_; }
    // The folder that handle watches.
    const std::string& FolderOf(size_t index) const { return watched_[index].target.folder; }
    // Arms the signalled handle for the next change.
    void Rearm(size_t index);
    // Closes every handle that can no longer be waited on, for the next Watch to make
    // again; false when none was found.
    bool DropBroken();

  private:
    struct Watched {
        WatchTarget target;
        std::optional<platform::FolderId> id;
        OwnedChangeHandle handle;
    };

    void Drop(size_t index);

    std::vector<Watched> watched_;
    // The same handles, in the one array the wait takes.
    std::vector<HANDLE> handles_;
};

}  // namespace wrax
