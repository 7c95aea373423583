#include "folder_watch.h"

#include <algorithm>
#include <utility>

namespace wrax {

static_assert(kMaxWatchedFolders == MAXIMUM_WAIT_OBJECTS - 1,
              "the message loop waits on the watched folders and its queue");

std::array<size_t, kGameCount> FolderWatch::Watch(const std::vector<WatchTarget>& targets) {
    std::array<size_t, kGameCount> failed = {};
    std::vector<Watched> watched;
    for (const WatchTarget& target : targets) {
        auto kept = std::find_if(watched_.begin(), watched_.end(), [&](const Watched& old) {
            return old.target == target && old.handle;
        });
        // Opening the folder to tell which it is costs the most of a settled pass under Wine.
        std::optional<FolderId> id;
        if (kept == watched_.end() || !target.settled) {
            id = IdOf(target.folder);
            if (kept != watched_.end() && (!id || kept->id != id)) {
                kept = watched_.end();
            }
        }
        if (kept != watched_.end()) {
            watched.push_back(std::move(*kept));
            watched_.erase(kept);
            continue;
        }
        DWORD changes = target.changes == WatchFor::NewFiles ? FILE_NOTIFY_CHANGE_FILE_NAME
                                                             : FILE_NOTIFY_CHANGE_DIR_NAME;
        OwnedChangeHandle handle(
            FindFirstChangeNotificationA(target.folder.c_str(), target.subtree, changes));
        if (!handle) {
            // A share or a RAM disk without change notification, or a folder gone since the
            // pass looked: the emblem says so, and the next pass tries again.
            ++failed[target.game];
            continue;
        }
        watched.push_back({target, id, std::move(handle)});
    }
    // What is not kept is closed here.
    watched_ = std::move(watched);
    handles_.clear();
    for (const Watched& each : watched_) {
        handles_.push_back(each.handle.Get());
    }
    return failed;
}

std::optional<FolderWatch::FolderId> FolderWatch::IdOf(const std::string& folder) {
    // Shared every way: the folder stays free to move or delete.
    HANDLE handle = CreateFileA(folder.c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    OwnedHandle owned(handle);
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) {
        return std::nullopt;
    }
    return FolderId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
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
