// The search for a name no demo on disk carries, in the scan's demos folders.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app_state.h"
#include "demo_ledger.h"
#include "folder_cache.h"
#include "moment.h"
#include "scan.h"

namespace wrax {

// The numbers that the demos of a stem carry in each demos folder, by folder, game and stem,
// kept from one pass to the next: a settled folder of thousands of demos is not walked at every
// pass.
class StemNumbersMemo {
  public:
    // Those of the demos folder `folder`, listed as `listing`: found again when the folder was
    // read again or another stem is asked for the game there.
    const std::vector<int>& Of(const std::string& folder, const Listing& listing,
                               const std::string& foldedStem, const GameInfo& game);
    // Drops every folder not asked for since the last call.
    void DropUnused();

  private:
    struct Kept {
        unsigned long long generation = 0;
        std::string foldedStem;
        std::vector<int> numbers;
        bool used = true;
    };
    std::map<std::pair<std::string, size_t>, Kept> kept_;
};

// The name for the next recording: the moment's name, numbered "-2", "-3"... past any demo in
// the demos folders as the cache last listed them and any name the ledger counts as taken, so no
// recording ever overwrites another; when every number up to kMaxDemoNumber is taken, the
// moment's name itself. Asks the cache and the ledger only; `numbers` is the caller's to keep.
std::string FreshDemoName(const AppState& state, const Scan& scan, const Moment& now,
                          const FolderCache& cache, const DemoLedger& ledger,
                          StemNumbersMemo& numbers);

}  // namespace wrax
