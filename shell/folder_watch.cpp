#include "folder_watch.h"

#include "app_state.h"
#include "demo_files.h"
#include "platform.h"

namespace wrax {

namespace {

// The message loop waits on these plus its message queue.
constexpr size_t kMaxHandles = MAXIMUM_WAIT_OBJECTS - 1;

}  // namespace

FolderWatch::~FolderWatch() {
    Clear();
}

void FolderWatch::Watch(const std::vector<std::string>& folders) {
    // A folder made since the last pass is watched from now on; a vanished one is let go.
    std::vector<Target> targets;
    for (const std::string& folder : folders) {
        if (!platform::IsFolder(folder)) {
            continue;
        }
        targets.push_back({folder, true, FILE_NOTIFY_CHANGE_FILE_NAME});
        std::string root = EnsureTrailingBackslash(folder);
        for (const std::string& sub : platform::Subfolders(root)) {
            std::string demos = root + sub + '\\' + kDemoFolderName;
            if (platform::IsFolder(demos)) {
                targets.push_back({demos, false, FILE_NOTIFY_CHANGE_FILE_NAME});
            } else {
                // The game makes the folder at its first recording there, and the demo in it
                // at once.
                targets.push_back({root + sub, false, FILE_NOTIFY_CHANGE_DIR_NAME});
            }
        }
    }
    if (targets.size() > kMaxHandles) {
        targets.resize(kMaxHandles);
    }
    if (targets == targets_) {
        return;
    }
    Clear();
    targets_ = targets;
    for (const Target& target : targets_) {
        HANDLE handle =
            FindFirstChangeNotificationA(target.folder.c_str(), target.subtree, target.changes);
        if (handle != INVALID_HANDLE_VALUE) {
            handles_.push_back(handle);
        }
    }
}

void FolderWatch::Rearm(size_t index) {
    if (index >= handles_.size() || FindNextChangeNotification(handles_[index])) {
        return;
    }
    // The folder has gone: a handle left signalled would keep the loop spinning. Forgetting the
    // folders makes the next pass watch afresh whatever exists then.
    FindCloseChangeNotification(handles_[index]);
    handles_.erase(handles_.begin() + static_cast<ptrdiff_t>(index));
    targets_.clear();
}

bool FolderWatch::DropBroken() {
    size_t before = handles_.size();
    for (size_t i = handles_.size(); i-- > 0;) {
        if (WaitForSingleObject(handles_[i], 0) == WAIT_FAILED) {
            FindCloseChangeNotification(handles_[i]);
            handles_.erase(handles_.begin() + static_cast<ptrdiff_t>(i));
        }
    }
    if (handles_.size() == before) {
        return false;
    }
    // The next pass watches afresh.
    targets_.clear();
    return true;
}

void FolderWatch::Clear() {
    for (HANDLE handle : handles_) {
        FindCloseChangeNotification(handle);
    }
    handles_.clear();
    targets_.clear();
}

}  // namespace wrax
