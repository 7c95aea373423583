#include "polling_watcher.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace wrax::testing {

std::set<std::string> PollingWatcher::NamesIn(const WatchTarget& target) {
    std::string path = target.folder;
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(path, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->is_directory(error) == (target.changes == WatchFor::NewFolders)) {
            names.insert(entry->path().filename().string());
        }
    }
    return names;
}

std::vector<WatchState> PollingWatcher::WatchFolders(const std::vector<WatchTarget>& targets) {
    std::vector<Armed> armed;
    std::vector<WatchState> states;
    for (const WatchTarget& target : targets) {
        if (refusing) {
            states.push_back(WatchState::Failed);
            continue;
        }
        auto kept = std::find_if(armed_.begin(), armed_.end(), [&](const Armed& old) {
            return old.target.SameNotification(target);
        });
        if (kept != armed_.end()) {
            armed.push_back({target, std::move(kept->names)});
            states.push_back(WatchState::Continued);
        } else {
            armed.push_back({target, NamesIn(target)});
            states.push_back(WatchState::Armed);
        }
    }
    armed_ = std::move(armed);
    return states;
}

std::vector<std::string> PollingWatcher::FoldersChanged() {
    std::vector<std::string> changed;
    for (Armed& each : armed_) {
        if (deaf) {
            break;
        }
        std::set<std::string> names = NamesIn(each.target);
        if (names != each.names) {
            changed.push_back(each.target.folder);
            each.names = std::move(names);
        }
    }
    return changed;
}

}  // namespace wrax::testing
