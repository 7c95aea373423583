// The ledger of demos kept from pass to pass: what the demos folders held when last noted, the
// names counted as taken, and the last demo that came.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app_state.h"
#include "folder_cache.h"
#include "scan.h"

namespace wrax {

// What came into the demos folders since the ledger last noted them.
struct DemoNews {
    // A file appeared in one: the game has recorded, under whatever name its client made of the
    // start script's.
    bool appeared = false;
    // The paths of the demos that came, their names as the folders list them, the last one last.
    std::vector<std::string> demos;
};

// True when `ending`, from its first dot on, is one of the game's demo endings or the one a demo
// carries while it is recorded, ASCII letters compared without regard to case as Windows compares
// names.
bool IsRecordingEnding(std::string_view ending, const GameInfo& game);

// A demo the player can play, by its extension, whichever game's; endings such as ".dm2.gz" hold
// more than one dot.
bool IsDemo(std::string_view name);

// The numbers that the game's demos of `foldedStem` in the listing carry, sorted, each once: 1
// for the stem's own name. A recording still under way (the game's unfinished ending) takes its
// number too.
std::vector<int> StemNumbers(const Listing& listing, const std::string& foldedStem,
                             const GameInfo& game);

class DemoLedger {
  public:
    // What the scan's demos folders hold that they did not when last noted. Only asks: the
    // ledger stays as it was.
    DemoNews Compare(const Scan& scan, FolderCache& cache) const;
    // Takes the news in: the demos folders as they are now, the last demo, and, when a file
    // appeared, `demoName`, the name the start script held, counted as taken from then on.
    void Note(const Scan& scan, FolderCache& cache, const DemoNews& news,
              const std::string& demoName);

    // The path of the last demo that came since the first note; empty before any.
    const std::string& LastDemo() const { return lastDemo_; }
    // The numbers that the names counted as taken carry after the folded stem, sorted.
    std::vector<int> TakenNumbers(const std::string& foldedStem) const;

  private:
    struct Seen {
        unsigned long long generation = 0;
        std::vector<std::string> folded;  // sorted
    };
    std::map<std::string, Seen> seen_;
    std::set<std::string> taken_;
    std::string lastDemo_;
    // Set by the first note: from then on, names in a demos folder seen for the first time are
    // new too, as in a mod folder the game has just made at its first recording there.
    bool primed_ = false;
};

}  // namespace wrax
