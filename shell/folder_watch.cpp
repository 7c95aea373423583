#include "folder_watch.h"

#include <algorithm>
#include <utility>

namespace wrax {

static_assert(kMaxWatchedFolders == MAXIMUM_WAIT_OBJECTS - 1,
              "the message loop waits on the watched folders and its queue");

std::vector<WatchState> FolderWatch::Watch(const std::vector<WatchTarget>& targets) {
    std::vector<WatchState> states;
    std::vector<Watched> watched;
    for (const WatchTarget& target : targets) {
        auto kept = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& old) {
            return old.target.SameNotification(target) && old.handle;
        });
        // Opening the folder to tell which it is costs the most of a settled pass under Wine.
        std::optional<platform::FolderId> id;
        if (kept == watched_.end() || !target.settled) {
            id = platform::FolderIdOf(target.folder);
            if (kept != watched_.end() && (!id || kept->id != id)) {
                kept = watched_.end();
            }
        }
        if (kept != watched_.end()) {
            watched.push_back(std::move(*kept));
            watched_.erase(kept);
            states.push_back(WatchState::Continued);
            continue;
        }
        DWORD changes = target.changes == WatchFor::NewFiles ? FILE_NOTIFY_CHANGE_FILE_NAME
                                                             : FILE_NOTIFY_CHANGE_DIR_NAME;
        OwnedChangeHandle handle(
            FindFirstChangeNotificationA(target.folder.c_str(), target.subtree, changes));
        if (!handle) {
            // A share or a RAM disk without change notification, or a folder gone since the
            // pass looked: the emblem says so, and the next pass tries again.
            states.push_back(WatchState::Failed);
            continue;
        }
        watched.push_back({target, id, std::move(handle)});
        states.push_back(WatchState::Armed);
    }
    // What is not kept is closed here.
    watched_ = std::move(watched);
    handles_.clear();
    for (const Watched& each : watched_) {
        handles_.push_back(each.handle.Get());
    }
    return states;
}

std::vector<std::string> FolderWatch::Signalled() const {
    std::vector<std::string> folders;
    // The wait names the first signalled handle: asked again past it until none is. One question
    // to the system while nothing changed.
    for (size_t first = 0; first < handles_.size();) {
        DWORD count = static_cast<DWORD>(handles_.size() - first);
        DWORD woken = WaitForMultipleObjects(count, handles_.data() + first, FALSE, 0);
        if (woken - WAIT_OBJECT_0 >= count) {
            break;
        }
        first += woken - WAIT_OBJECT_0;
        folders.push_back(watched_[first].target.folder);
        ++first;
    }
    return folders;
}

void FolderWatch::Rearm(size_t index) {
    if (index >= handles_.size() || FindNextChangeNotification(handles_[index])) {
        return;
    }
    // The folder has gone: a handle left signalled would keep the loop spinning. The next pass
    // watches whatever exists then.
    Drop(index);
}

bool FolderWatch::DropBroken() {
    size_t before = handles_.size();
    for (size_t i = handles_.size(); i-- > 0;) {
        if (WaitForSingleObject(handles_[i], 0) == WAIT_FAILED) {
            Drop(i);
        }
    }
    return handles_.size() != before;
}

void FolderWatch::Drop(size_t index) {
    watched_.erase(watched_.begin() + static_cast<ptrdiff_t>(index));
    handles_.erase(handles_.begin() + static_cast<ptrdiff_t>(index));
}

}  // namespace wrax
