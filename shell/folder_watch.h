// Change notifications on the folders where games record demos, waited on by the message loop
// alongside the window messages: no polling, no second thread.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wrax {

class FolderWatch {
  public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Watches file names appearing or going anywhere below each of the folders that exists,
    // and, as Wine does not report changes below the top folder of a watched tree, each
    // subfolder's "demos" folder by itself, or the subfolder for its "demos" folder to appear
    // when the game has not recorded there yet. Called after every pass: the notifications are
    // only made again when that set of folders changed.
    void Watch(const std::vector<std::string>& folders);
    // One handle per watched folder, signalled on a change below it.
    const std::vector<HANDLE>& Handles() const { return handles_; }
    // Arms the signalled handle for the next change.
    void Rearm(size_t index);
    // Lets go of every handle that can no longer be waited on; false when none was found.
    bool DropBroken();

  private:
    void Clear();

    struct Target {
        std::string folder;
        bool subtree;
        DWORD changes;  // FILE_NOTIFY_CHANGE_ flags
        bool operator==(const Target& other) const {
            return folder == other.folder && subtree == other.subtree && changes == other.changes;
        }
    };

    std::vector<Target> targets_;
    std::vector<HANDLE> handles_;
};

}  // namespace wrax
