// The kept listings of the games' folders, and the numbers the demos in them carry.
#include "demo_listings.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

#include "ansi_text.h"
#include "demo_name.h"

namespace wrax {

namespace {

// Compares as Windows compares file names: ASCII letters without regard to case.
bool MatchesExtension(std::string_view extension, const char* pattern) {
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
    return pos == extension.size();
}

bool IsDemoExtension(std::string_view extension, const GameInfo& game) {
    for (const char* pattern : game.demoExtensions) {
        if (MatchesExtension(extension, pattern)) {
            return true;
        }
    }
    return false;
}

// A demo the player can play, by its extension, whichever game's; endings such as ".dm2.gz" hold
// more than one dot. A recording still under way (its unfinished ending) is not one yet.
bool IsFinishedDemo(std::string_view name) {
    for (size_t dot = name.find('.'); dot != std::string_view::npos;
         dot = name.find('.', dot + 1)) {
        std::string_view extension = name.substr(dot);
        for (const GameInfo& game : kGames) {
            if (IsDemoExtension(extension, game) &&
                !(game.unfinishedEnding != nullptr &&
                  EqualIgnoringCase(extension, game.unfinishedEnding))) {
                return true;
            }
        }
    }
    return false;
}

// The number a demo's name carries after the stem, 1 for none; 0 when the rest of the name is
// not "-N" and one of the game's extensions.
int DemoNumberIn(std::string_view ending, const GameInfo& game) {
    int number = NumberAfterStem(ending);
    return number != 0 && IsDemoExtension(ending, game) ? number : 0;
}

// The names in a sorted listing that start with the folded stem, as the file system compares
// names: they stand together, from the first not below it.
template <typename Visit>
void ForEachEnding(const std::vector<std::string>& names, const std::string& folded, Visit visit) {
    for (auto name = std::lower_bound(names.begin(), names.end(), folded);
         name != names.end() && name->compare(0, folded.size(), folded) == 0; ++name) {
        visit(std::string_view(*name).substr(folded.size()));
    }
}

std::vector<std::string> FoldedSorted(const std::vector<std::string>& names) {
    std::vector<std::string> folded;
    for (const std::string& name : names) {
        folded.push_back(platform::FoldCase(name));
    }
    std::sort(folded.begin(), folded.end());
    return folded;
}

void SortUnique(std::vector<int>& numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
}

}  // namespace

template <typename Read>
DemoListings::Listing& DemoListings::Fresh(Listings& kept, const std::string& folder, Read read) {
    auto [place, made] = kept.try_emplace(folder);
    Listing& listing = place->second;
    listing.used = true;
    if (listing.look == look_) {
        return listing;
    }
    listing.look = look_;
    // Taken before the folder is read: a name that comes during the reading moves it on.
    std::optional<long long> stamp = StampOf(folder);
    if (!listing.keepsTimes) {
        // A folder stays on its volume: asked until the answer is yes, as a folder that is not
        // there yet has no volume to ask.
        listing.keepsTimes = platform::KeepsFolderTimes(folder);
    }
    if (made || !listing.keepsTimes || !stamp || listing.stamp != stamp) {
        listing.stamp = stamp;
        listing.readLook = look_;
        read(listing, made);
    }
    return listing;
}

std::optional<long long> DemoListings::StampOf(const std::string& folder) {
    auto [place, made] = stamps_.try_emplace(folder);
    if (made) {
        place->second = platform::SettledStamp(folder);
    }
    return place->second;
}

DemoListings::Listing& DemoListings::Files(const std::string& folder) {
    return Fresh(files_, folder, [&](Listing& listing, bool made) {
        const std::vector<std::string> listed = platform::FileNames(folder);
        std::vector<std::string> names = FoldedSorted(listed);
        // Both sorted: a name of the new listing missing from the old one is a file that came.
        // Names in a folder read the first time count too, unless it is the first pass's.
        bool came =
            !std::includes(listing.names.begin(), listing.names.end(), names.begin(), names.end());
        if (came && (primed_ || !made)) {
            appeared_ = true;
            NoteNewDemo(folder, listed, listing.names);
        }
        listing.names = std::move(names);
        listing.numbersGame = nullptr;
    });
}

const std::vector<std::string>& DemoListings::FoldedNames(const std::string& folder) {
    return Files(folder).names;
}

const std::vector<int>& DemoListings::StemNumbers(const std::string& folder,
                                                  const std::string& foldedStem,
                                                  const GameInfo& game) {
    Listing& listing = Files(folder);
    if (listing.numbersGame != &game || listing.numbersStem != foldedStem) {
        listing.numbers.clear();
        ForEachEnding(listing.names, foldedStem, [&](std::string_view ending) {
            if (int number = DemoNumberIn(ending, game); number != 0) {
                listing.numbers.push_back(number);
            }
        });
        SortUnique(listing.numbers);
        listing.numbersStem = foldedStem;
        listing.numbersGame = &game;
    }
    return listing.numbers;
}

const std::vector<std::string>& DemoListings::OtherFoldedNames(const std::string& folder) {
    return Fresh(otherFiles_, folder,
                 [&](Listing& listing, bool) {
                     listing.names = FoldedSorted(platform::FileNames(folder));
                 })
        .names;
}

const std::vector<std::string>& DemoListings::Subfolders(const std::string& folder) {
    return Fresh(subfolders_, folder,
                 [&](Listing& listing, bool) { listing.names = platform::Subfolders(folder); })
        .names;
}

bool DemoListings::SubfoldersKept(const std::string& folder) const {
    auto place = subfolders_.find(folder);
    return place != subfolders_.end() && place->second.look == look_ &&
           place->second.readLook != look_;
}

const std::string& DemoListings::UserFolder(platform::KnownFolder kind) {
    auto [place, made] = userFolders_.try_emplace(kind);
    if (made) {
        place->second = platform::KnownFolderPath(kind);
    }
    return place->second;
}

void DemoListings::NewLook() {
    ++look_;
    stamps_.clear();
}

void DemoListings::ForgetBelow(const std::string& folder) {
    NewLook();
    for (Listings* kept : {&files_, &otherFiles_, &subfolders_}) {
        for (auto& [path, listing] : *kept) {
            if (path.size() >= folder.size() &&
                EqualIgnoringCase(path.substr(0, folder.size()), folder)) {
                listing.stamp.reset();
            }
        }
    }
}

void DemoListings::NoteNewDemo(const std::string& folder, const std::vector<std::string>& names,
                               const std::vector<std::string>& before) {
    for (const std::string& name : names) {
        if (IsFinishedDemo(name) &&
            !std::binary_search(before.begin(), before.end(), platform::FoldCase(name))) {
            lastDemo_ = folder + name;
        }
    }
}

bool DemoListings::TakeAppeared() {
    return std::exchange(appeared_, false);
}

void DemoListings::CountTaken(const std::string& name) {
    counted_.insert(platform::FoldCase(name));
}

std::vector<int> DemoListings::CountedNumbers(const std::string& foldedStem) const {
    std::vector<int> numbers;
    for (const std::string& name : counted_) {
        if (name.compare(0, foldedStem.size(), foldedStem) != 0) {
            continue;
        }
        std::string_view ending = std::string_view(name).substr(foldedStem.size());
        int number = NumberAfterStem(ending);
        if (number != 0 && ending.empty()) {
            numbers.push_back(number);
        }
    }
    SortUnique(numbers);
    return numbers;
}

void DemoListings::ForgetUnused() {
    ForgetUnusedOf(files_);
    ForgetUnusedOf(otherFiles_);
    ForgetUnusedOf(subfolders_);
    primed_ = true;
}

void DemoListings::ForgetUnusedOf(Listings& kept) {
    for (auto listing = kept.begin(); listing != kept.end();) {
        if (listing->second.used) {
            listing->second.used = false;
            ++listing;
        } else {
            listing = kept.erase(listing);
        }
    }
}

}  // namespace wrax
