#include "folder_watch.h"

#include <algorithm>
#include <iterator>

#include "ansi_text.h"
#include "app_state.h"
#include "demo_files.h"
#include "platform.h"

namespace wrax {

namespace {

// The message loop waits on these plus its message queue.
constexpr size_t kMaxHandles = MAXIMUM_WAIT_OBJECTS - 1;

}  // namespace

void FolderWatch::Watch(const GameRoots& roots) {
    GameRoots existing;
    for (size_t game = 0; game < kGameCount; ++game) {
        std::copy_if(roots[game].begin(), roots[game].end(), std::back_inserter(existing[game]),
                     [](const std::string& root) { return platform::IsFolder(root); });
    }
    // A folder below a root appears or goes only with a notification: until one came, looking
    // again would find the same folders, and an idle tick costs no listing.
    if (!stale_ && existing == watchedRoots_) {
        return;
    }
    watchedRoots_ = existing;
    stale_ = false;

    // A folder made since the last pass is watched from now on; a deleted one is no longer watched.
    std::vector<Target> targets = TargetsBelow(existing);
    size_t rootCount = 0;
    for (const std::vector<std::string>& ofGame : existing) {
        rootCount += ofGame.size();
    }
    leftOut_ = {};
    if (targets.size() > kMaxHandles) {
        for (size_t cut = kMaxHandles; cut < targets.size(); ++cut) {
            ++leftOut_[targets[cut].game];
        }
        targets.resize(kMaxHandles);
        // Windows reports changes anywhere below a tree's top folder, which covers the folders
        // left out there; Wine does not, which the emblem's tooltip tells. Such a root no longer
        // tells of new folders: every pass looks again.
        for (size_t root = 0; root < rootCount; ++root) {
            if (leftOut_[targets[root].game] > 0) {
                targets[root].subtree = true;
                targets[root].changes = FILE_NOTIFY_CHANGE_FILE_NAME;
                stale_ = true;
            }
        }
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
            owned_.emplace_back(handle);
            handles_.push_back(handle);
        }
    }
}

// Every root comes first, so no game goes unwatched; then the base folders, where the games
// record unless a mod is loaded; then the mod folders, a game at a time in turn, so that a game
// with many of them does not push out the other's.
std::vector<FolderWatch::Target> FolderWatch::TargetsBelow(const GameRoots& roots) {
    std::vector<Target> targets;
    std::array<std::vector<Target>, kGameCount> bases, mods;
    for (size_t game = 0; game < kGameCount; ++game) {
        for (const std::string& root : roots[game]) {
            // Not the whole tree: the pass's own script writes in the base folder would wake it
            // every tick, and the folders below have watches of their own.
            targets.push_back({root, false, FILE_NOTIFY_CHANGE_DIR_NAME, game});
            std::string folder = EnsureTrailingBackslash(root);
            for (const std::string& sub : platform::Subfolders(folder)) {
                bool base = EqualIgnoringCase(sub + '\\', kGames[game].baseSubfolder);
                (base ? bases : mods)[game].push_back(DemosTarget(folder + sub, game));
            }
        }
    }
    for (const std::vector<Target>& inBase : bases) {
        targets.insert(targets.end(), inBase.begin(), inBase.end());
    }
    size_t turns = 0;
    for (const std::vector<Target>& ofGame : mods) {
        turns = std::max(turns, ofGame.size());
    }
    for (size_t turn = 0; turn < turns; ++turn) {
        for (const std::vector<Target>& ofGame : mods) {
            if (turn < ofGame.size()) {
                targets.push_back(ofGame[turn]);
            }
        }
    }
    return targets;
}

FolderWatch::Target FolderWatch::DemosTarget(const std::string& subfolder, size_t game) {
    std::string demos = subfolder + '\\' + kDemoFolderName;
    if (platform::IsFolder(demos)) {
        return {demos, false, FILE_NOTIFY_CHANGE_FILE_NAME, game};
    }
    // The game makes the folder at its first recording there, and the demo in it at once.
    return {subfolder, false, FILE_NOTIFY_CHANGE_DIR_NAME, game};
}

void FolderWatch::Rearm(size_t index) {
    stale_ = true;
    if (index >= handles_.size() || FindNextChangeNotification(handles_[index])) {
        return;
    }
    // The folder has gone: a handle left signalled would keep the loop spinning. Forgetting the
    // folders makes the next pass watch afresh whatever exists then.
    Drop(index);
    targets_.clear();
}

bool FolderWatch::DropBroken() {
    size_t before = handles_.size();
    for (size_t i = handles_.size(); i-- > 0;) {
        if (WaitForSingleObject(handles_[i], 0) == WAIT_FAILED) {
            Drop(i);
        }
    }
    if (handles_.size() == before) {
        return false;
    }
    // The next pass watches afresh.
    targets_.clear();
    return true;
}

void FolderWatch::Drop(size_t index) {
    owned_.erase(owned_.begin() + static_cast<ptrdiff_t>(index));
    handles_.erase(handles_.begin() + static_cast<ptrdiff_t>(index));
}

void FolderWatch::Clear() {
    owned_.clear();
    handles_.clear();
    targets_.clear();
}

}  // namespace wrax
