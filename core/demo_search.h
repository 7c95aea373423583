// The search for a name no demo on disk carries, in the scan's demos folders.
#pragma once

#include <string>

#include "app_state.h"
#include "demo_ledger.h"
#include "folder_cache.h"
#include "moment.h"
#include "scan.h"

namespace wrax {

// The name for the next recording: the moment's name, numbered "-2", "-3"... past any demo
// already on disk and any name the ledger counts as taken, so no recording ever overwrites
// another; when every number up to kMaxDemoNumber is taken, the moment's name itself. Only asks:
// neither the ledger nor what the next pass finds changes.
std::string FreshDemoName(const AppState& state, const Scan& scan, const Moment& now,
                          FolderCache& cache, const DemoLedger& ledger);
// The same, the disk looked at afresh and no name counted as taken.
std::string FreshDemoName(const AppState& state, const Moment& now);

}  // namespace wrax
