// The free-number search over the demos the scan's folders hold.
#include "demo_search.h"

#include <algorithm>

#include "demo_name.h"
#include "platform.h"

namespace wrax {

namespace {

// In sorted numbers without repeats, the first from `from` on that is not among them.
int FreeFrom(const std::vector<int>& numbers, int from) {
    auto at = std::lower_bound(numbers.begin(), numbers.end(), from);
    if (at == numbers.end() || *at != from) {
        return from;
    }
    // Along a run of consecutive numbers, number minus place stays the same: the run's end is
    // found by halving.
    size_t first = static_cast<size_t>(at - numbers.begin());
    size_t inRun = first;
    size_t past = numbers.size();
    while (past - inRun > 1) {
        size_t middle = inRun + (past - inRun) / 2;
        if (static_cast<size_t>(numbers[middle] - numbers[first]) == middle - first) {
            inRun = middle;
        } else {
            past = middle;
        }
    }
    return numbers[inRun] + 1;
}

// The first number from `from` on that none of the lists holds.
int FirstFreeFrom(const std::vector<const std::vector<int>*>& lists, int from) {
    for (bool moved = true; moved;) {
        moved = false;
        for (const std::vector<int>* numbers : lists) {
            int free = FreeFrom(*numbers, from);
            moved = moved || free != from;
            from = free;
        }
    }
    return from;
}

// The last number whose suffix is as long as that of `number`: every such number has the same
// stem.
int LastOfSameLength(int number) {
    int last = 9;
    while (number > 1 && last < number) {
        last = last * 10 + 9;
    }
    return number == 1 ? 1 : std::min(last, kMaxDemoNumber);
}

}  // namespace

const std::vector<int>& StemNumbersMemo::Of(const std::string& folder, const Listing& listing,
                                            const std::string& foldedStem, const GameInfo& game) {
    Kept& kept = kept_[{folder, IndexOf(game)}];
    kept.used = true;
    if (kept.generation != listing.generation || kept.foldedStem != foldedStem) {
        kept = {listing.generation, foldedStem, StemNumbers(listing, foldedStem, game), true};
    }
    return kept.numbers;
}

void StemNumbersMemo::DropUnused() {
    DropUnusedEntries(kept_);
}

std::string FreshDemoName(const AppState& state, const Scan& scan, const Moment& now,
                          const FolderCache& cache, const DemoLedger& ledger,
                          StemNumbersMemo& numbers) {
    std::string firstStem;
    for (int first = 1; first <= kMaxDemoNumber;) {
        int last = LastOfSameLength(first);
        std::string stem = DemoStem(state.NamePrefix, state.NameFormat, now,
                                    NumberSuffix(first).size(), scan.rules);
        const std::string folded = platform::FoldCase(stem);
        std::vector<const std::vector<int>*> lists;
        for (const DemosPlace& place : DemosFolders(scan)) {
            const Listing* listing = cache.Listed(Entries::Files, place.path);
            for (const GameInfo& game : kGames) {
                if (listing != nullptr && place.games[IndexOf(game)]) {
                    lists.push_back(&numbers.Of(place.path, *listing, folded, game));
                }
            }
        }
        const std::vector<int> taken = ledger.TakenNumbers(folded);
        lists.push_back(&taken);
        int free = FirstFreeFrom(lists, first);
        if (free <= last) {
            return stem + NumberSuffix(free);
        }
        if (first == 1) {
            firstStem = std::move(stem);
        }
        first = last + 1;
    }
    return firstStem;
}

}  // namespace wrax
