// The search for a name no demo on disk carries, in the scan's demos folders.
#pragma once

#include <string>

#include "app_state.h"
#include "demo_listings.h"
#include "moment.h"
#include "scan.h"

namespace wrax {

// Reads again every demos folder of the scan whose listing may have changed; true when a file
// has appeared in one: the game has recorded, under whatever name its client made of the start
// script's, and that name, state.DemoName, counts as taken from then on.
bool DemoAppeared(const AppState& state, const Scan& scan, DemoListings& listings);

// The name for the next recording: the moment's name, numbered "-2", "-3"... past any demo
// already on disk and any name counted as taken, so no recording ever overwrites another; when
// every number up to kMaxDemoNumber is taken, the moment's name itself. A file that appeared in
// a demos folder since the last look is a recording under state.DemoName, the name the start
// script holds: that name counts as taken from then on, whatever the file is called.
std::string FreshDemoName(const AppState& state, const Scan& scan, const Moment& now,
                          DemoListings& listings);
// The same, the disk looked at afresh.
std::string FreshDemoName(const AppState& state, const Moment& now);

}  // namespace wrax
