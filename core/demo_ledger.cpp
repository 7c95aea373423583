// The ledger of the demos the passes have seen come.
#include "demo_ledger.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "ansi_text.h"
#include "demo_name.h"
#include "platform.h"

namespace wrax {

namespace {

// Compares as Windows compares file names: ASCII letters without regard to case.
bool MatchesExtension(std::string_view extension, const char* pattern) {
    // Walks the pattern one character at a time, with '#' taking a run of one or more digits. For
    // example, ".dm_#" matches ".DM_68": the dot, d, m and underscore match without regard to
    // case, then '#' takes "68". It fails for ".dm_", where '#' finds no digit.
    size_t pos = 0;
    for (; *pattern != '\0'; ++pattern) {
        if (*pattern == '#') {
            size_t digits = pos;
            while (pos < extension.size() &&
                   std::isdigit(static_cast<unsigned char>(extension[pos]))) {
                ++pos;
            }
            if (pos == digits) {
                return false;
            }
        } else if (pos == extension.size() ||
                   std::tolower(static_cast<unsigned char>(extension[pos++])) !=
                       std::tolower(static_cast<unsigned char>(*pattern))) {
            return false;
        }
    }
    // The whole extension must be used up, so ".dm2x" does not match ".dm2".
    return pos == extension.size();
}

bool IsDemoExtension(std::string_view extension, const GameInfo& game) {
    return std::any_of(game.demoExtensions.begin(), game.demoExtensions.end(),
                       [&](const char* pattern) { return MatchesExtension(extension, pattern); });
}

}  // namespace

bool IsRecordingEnding(std::string_view ending, const GameInfo& game) {
    return IsDemoExtension(ending, game) ||
           (game.unfinishedEnding != nullptr && EqualIgnoringCase(ending, game.unfinishedEnding));
}

bool IsDemo(std::string_view name) {
    // Each dot is tried as the start of the extension, so "a.b.dm2" is checked as ".b.dm2" and
    // then as ".dm2". This is what lets endings with two dots match.
    for (size_t dot = name.find('.'); dot != std::string_view::npos;
         dot = name.find('.', dot + 1)) {
        for (const GameInfo& game : kGames) {
            if (IsDemoExtension(name.substr(dot), game)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<int> StemNumbers(const Listing& listing, const std::string& foldedStem,
                             const GameInfo& game) {
    std::vector<int> numbers;
    auto [first, last] = listing.StartingWith(foldedStem);
    for (auto entry = first; entry != last; ++entry) {
        std::string_view ending = std::string_view(entry->folded).substr(foldedStem.size());
        int number = NumberAfterStem(ending);
        // A name counts only when it carries a number and its ending is a demo ending or the one
        // used while recording.
        if (number != 0 && IsRecordingEnding(ending, game)) {
            numbers.push_back(number);
        }
    }
    // A finished and an unfinished recording can carry the same number, so duplicates are removed.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

DemoNews DemoLedger::Compare(const Scan& scan, FolderCache& cache) const {
    DemoNews news;
    for (const DemosPlace& place : DemosFolders(scan)) {
        const std::string& folder = place.path;
        const Listing& listing = cache.FilesOnDisk(folder);
        auto seen = seen_.find(folder);
        // A folder never seen before is skipped until the first note, so the first pass reports
        // nothing. A folder seen before is skipped while its listing's generation is unchanged.
        if (seen == seen_.end() ? !primed_ : seen->second.generation == listing.generation) {
            continue;
        }
        // A folder first seen after priming is compared against an empty list, so every entry in
        // it is new.
        static const std::vector<std::string> kNone;
        const std::vector<std::string>& before = seen == seen_.end() ? kNone : seen->second.folded;
        for (const Entry& entry : listing.entries) {
            // The binary search relies on the stored folded names being sorted in the same order.
            if (std::binary_search(before.begin(), before.end(), entry.folded)) {
                continue;
            }
            // Any new file sets this, demo or not: the game's client may have named the recording
            // its own way.
            news.appeared = true;
            if (IsDemo(entry.name)) {
                news.demos.push_back(Cat({folder, entry.name}));
            }
        }
    }
    return news;
}

void DemoLedger::Note(const Scan& scan, FolderCache& cache, const DemoNews& news,
                      const std::string& demoName) {
    // Rebuilt from scratch, so folders no longer in the scan drop out of the ledger.
    std::map<std::string, Seen> seen;
    for (const DemosPlace& place : DemosFolders(scan)) {
        const std::string& folder = place.path;
        const Listing& listing = cache.FilesOnDisk(folder);
        auto old = seen_.find(folder);
        // The generation is unchanged, so the old names are moved over instead of being copied
        // again.
        if (old != seen_.end() && old->second.generation == listing.generation) {
            seen[folder] = std::move(old->second);
            continue;
        }
        Seen& now = seen[folder];
        now.generation = listing.generation;
        for (const Entry& entry : listing.entries) {
            now.folded.push_back(entry.folded);
        }
    }
    seen_ = std::move(seen);
    primed_ = true;
    // The start script's name is counted as taken only once a recording has shown up.
    if (news.appeared && !demoName.empty()) {
        taken_.insert(platform::FoldCase(demoName));
    }
    if (!news.demos.empty()) {
        lastDemo_ = news.demos.back();
    }
}

std::vector<int> DemoLedger::TakenNumbers(const std::string& foldedStem) const {
    std::vector<int> numbers;
    // taken_ is ordered, so the names that begin with the stem follow one another from
    // lower_bound.
    for (auto name = taken_.lower_bound(foldedStem);
         name != taken_.end() && name->compare(0, foldedStem.size(), foldedStem) == 0; ++name) {
        std::string_view ending = std::string_view(*name).substr(foldedStem.size());
        int number = NumberAfterStem(ending);
        if (number != 0 && ending.empty()) {
            numbers.push_back(number);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace wrax
