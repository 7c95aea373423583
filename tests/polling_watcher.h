// A stand-in for the system's change notifications in the core's tests: a watched folder counts
// as changed once its names differ from those it had when its watch was armed.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "watch_plan.h"

namespace wrax::testing {

class PollingWatcher : public FolderWatcher {
  public:
    // Each target kept while asked again, as the system keeps a notification of the same folder.
    std::vector<WatchState> WatchFolders(const std::vector<WatchTarget>& targets) override;
    // The watched folders whose names changed since they were armed, armed again.
    std::vector<std::string> FoldersChanged() override;

    // The system refuses every watch, as on a share without change notification.
    bool refusing = false;
    // The watches tell of nothing, as those armed on a folder that has since moved away.
    bool deaf = false;

  private:
    struct Armed {
        WatchTarget target;
        std::set<std::string> names;
    };
    static std::set<std::string> NamesIn(const WatchTarget& target);
    std::vector<Armed> armed_;
};

}  // namespace wrax::testing
