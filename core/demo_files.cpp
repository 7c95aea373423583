#include "demo_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <utility>

#include "ansi_text.h"
#include "demo_name.h"
#include "platform.h"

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

// The game's folders that exist, its own first, which holds the game: a folder that is not there
// holds no demos and cannot be watched.
std::vector<std::string> RootsOf(const AppState& state, const GameInfo& game,
                                 DemoListings& listings) {
    std::vector<std::string> roots;
    if (!IsInstalled(state, game)) {
        return roots;
    }
    roots.push_back(state.*game.folder);
    for (const ClientInfo& client : game.clients) {
        if (!client.homeFolder) {
            continue;
        }
        const std::string& base = listings.UserFolder(client.homeFolder->base);
        if (!base.empty() && platform::IsFolder(base + client.homeFolder->subfolder)) {
            roots.push_back(base + client.homeFolder->subfolder);
        }
    }
    return roots;
}

bool IsBaseFolder(const std::string& subfolder, const GameInfo& game) {
    return EqualIgnoringCase(subfolder + '\\', game.baseSubfolder);
}

DemoFolder DemosFolderOf(const std::string& root, const std::string& subfolder, size_t game) {
    std::string path = root + subfolder + '\\' + kDemoFolderName + '\\';
    bool exists = platform::IsFolder(path);
    DemoFolderKind kind =
        IsBaseFolder(subfolder, kGames[game]) ? DemoFolderKind::Base : DemoFolderKind::Mod;
    return {std::move(path), game, kind, exists};
}

bool HoldsDemos(const DemoFolder& folder) {
    return folder.kind == DemoFolderKind::Base || folder.kind == DemoFolderKind::Mod;
}

// Where the installed games record, and what their clients ask of a name.
struct DemoPlaces {
    std::vector<DemoFolder> folders;
    NameRules rules;
};

// Each client that builds its demo's path from its working folder, "./<game dir>/demos/<name>"
// and the extension, must fit it in its buffer, and Windows, opening it from the game folder,
// in MAX_PATH with the game folder before it. The longest subfolder stands for the game dir, so
// a name that fits there fits in whichever mod the player records.
void FitRecordPath(const GameInfo& game, const std::string& folder,
                   const std::vector<std::string>& subfolders, NameRules& rules) {
    const size_t windowsPathBytes = 260;  // MAX_PATH, the closing zero among them
    size_t gameDir = std::strlen(game.baseSubfolder) - 1;
    for (const std::string& subfolder : subfolders) {
        gameDir = std::max(gameDir, subfolder.size());
    }
    // The game dir, "/demos/", the extension and the closing zero byte.
    size_t fromGameDir = gameDir + 1 + std::strlen(kDemoFolderName) + 1 +
                         std::strlen(game.demoExtensions.front()) + 1;
    auto roomIn = [](size_t limit, size_t used) { return used < limit ? limit - used : 0; };
    for (const ClientInfo& client : game.clients) {
        if (client.recordPathBytes != 0) {
            size_t room = std::min(roomIn(client.recordPathBytes, std::strlen("./") + fromGameDir),
                                   roomIn(windowsPathBytes, folder.size() + fromGameDir));
            rules.maxBytes = std::min(rules.maxBytes, std::max(room, kMinDemoNameBytes));
        }
    }
}

DemoPlaces FindDemoPlaces(const AppState& state, DemoListings& listings) {
    DemoPlaces places;
    for (const GameInfo& game : kGames) {
        if (IsInstalled(state, game)) {
            AddClientRules(game, places.rules);
            FitRecordPath(game, state.*game.folder, listings.Subfolders(state.*game.folder),
                          places.rules);
        }
    }
    places.folders = DemoFolders(state, listings);
    places.folders.erase(
        std::remove_if(places.folders.begin(), places.folders.end(),
                       [](const DemoFolder& folder) { return !HoldsDemos(folder); }),
        places.folders.end());
    return places;
}

bool IsDemoExtension(std::string_view extension, const GameInfo& game) {
    for (const char* pattern : game.demoExtensions) {
        if (MatchesExtension(extension, pattern)) {
            return true;
        }
    }
    return false;
}

// What Quake3e and oDFe record into until "stoprecord" renames the file (ec-/Quake3e and
// JBustos22/oDFe code/client/cl_main.c CL_Record_f, CL_StopRecord_f): not a demo the player can
// play yet.
constexpr std::string_view kRecordingExtension = ".tmp";

// A demo by its extension, whichever game's; endings such as ".dm2.gz" hold more than one dot.
bool IsAnyDemo(std::string_view name) {
    for (size_t dot = name.find('.'); dot != std::string_view::npos;
         dot = name.find('.', dot + 1)) {
        std::string_view extension = name.substr(dot);
        if (EqualIgnoringCase(extension, kRecordingExtension)) {
            continue;
        }
        for (const GameInfo& game : kGames) {
            if (IsDemoExtension(extension, game)) {
                return true;
            }
        }
    }
    return false;
}

// The number a name carries after the stem: 1 for none, N for "-N" as NumberSuffix writes it;
// 0 for anything else. `ending` is left at what follows.
int NumberAfterStem(std::string_view& ending) {
    if (ending.empty() || ending.front() != '-') {
        return 1;
    }
    size_t end = 1;
    int number = 0;
    while (end < ending.size() && number <= kMaxDemoNumber &&
           std::isdigit(static_cast<unsigned char>(ending[end]))) {
        number = number * 10 + (ending[end++] - '0');
    }
    if (end == 1 || ending[1] == '0' || number < 2 || number > kMaxDemoNumber) {
        return 0;
    }
    ending.remove_prefix(end);
    return number;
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

void SortUnique(std::vector<int>& numbers) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
}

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

// A file that came into a demos folder since the last look is the game recording, under
// whatever name its client made of the start script's: that name counts as taken from now on.
bool CountNameIfDemoAppeared(const AppState& state, DemoListings& listings) {
    bool appeared = listings.TakeAppeared();
    if (appeared && !state.DemoName.empty()) {
        listings.CountTaken(state.DemoName);
    }
    return appeared;
}

// The numbers the names counted as taken carry after the folded stem, sorted.
std::vector<int> CountedNumbers(const DemoListings& listings, const std::string& folded) {
    std::vector<int> numbers;
    for (const std::string& name : listings.CountedTaken()) {
        if (name.compare(0, folded.size(), folded) != 0) {
            continue;
        }
        std::string_view ending = std::string_view(name).substr(folded.size());
        int number = NumberAfterStem(ending);
        if (number != 0 && ending.empty()) {
            numbers.push_back(number);
        }
    }
    SortUnique(numbers);
    return numbers;
}

// The first number no demo of its stem carries in any folder, nor a name counted as taken.
std::string FirstFreeName(const AppState& state, const Moment& now, DemoListings& listings) {
    const DemoPlaces places = FindDemoPlaces(state, listings);
    std::string firstStem;
    for (int first = 1; first <= kMaxDemoNumber;) {
        int last = LastOfSameLength(first);
        std::string stem = DemoStem(state.NamePrefix, state.NameFormat, now,
                                    NumberSuffix(first).size(), places.rules);
        const std::string folded = platform::FoldCase(stem);
        std::vector<const std::vector<int>*> lists;
        for (const DemoFolder& folder : places.folders) {
            lists.push_back(&listings.StemNumbers(folder.path, folded, kGames[folder.game]));
        }
        // Every listing is up to date once the first stem's numbers are in.
        if (first == 1) {
            CountNameIfDemoAppeared(state, listings);
        }
        const std::vector<int> counted = CountedNumbers(listings, folded);
        lists.push_back(&counted);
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

DemoFolderKind RootKind(const std::string& root, const AppState& state, const GameInfo& game) {
    return root == state.*game.folder ? DemoFolderKind::GameFolder : DemoFolderKind::UserFolder;
}

// Where to watch for a change in the folder: a demos folder the game has not made yet is made
// in its parent, and the demo in it at once.
WatchTarget TargetFor(const DemoFolder& folder) {
    if (!HoldsDemos(folder)) {
        return {folder.path, false, WatchFor::NewFolders, folder.game};
    }
    if (folder.exists) {
        return {folder.path, false, WatchFor::NewFiles, folder.game};
    }
    std::string parent =
        folder.path.substr(0, folder.path.size() - std::strlen(kDemoFolderName) - 1);
    return {parent, false, WatchFor::NewFolders, folder.game};
}

}  // namespace

std::vector<DemoFolder> DemoFolders(const AppState& state, DemoListings& listings) {
    std::vector<DemoFolder> folders;
    std::array<std::vector<DemoFolder>, kGameCount> bases, mods;
    for (const GameInfo& game : kGames) {
        size_t index = IndexOf(game);
        for (const std::string& root : RootsOf(state, game, listings)) {
            folders.push_back({root, index, RootKind(root, state, game), true});
            for (const std::string& subfolder : listings.Subfolders(root)) {
                DemoFolder demos = DemosFolderOf(root, subfolder, index);
                (demos.kind == DemoFolderKind::Base ? bases : mods)[index].push_back(demos);
            }
        }
    }
    for (const std::vector<DemoFolder>& ofGame : bases) {
        folders.insert(folders.end(), ofGame.begin(), ofGame.end());
    }
    size_t turns = 0;
    for (const std::vector<DemoFolder>& ofGame : mods) {
        turns = std::max(turns, ofGame.size());
    }
    for (size_t turn = 0; turn < turns; ++turn) {
        for (const std::vector<DemoFolder>& ofGame : mods) {
            if (turn < ofGame.size()) {
                folders.push_back(ofGame[turn]);
            }
        }
    }
    return folders;
}

std::vector<DemoFolder> DemoFolders(const AppState& state) {
    DemoListings listings;
    return DemoFolders(state, listings);
}

WatchPlan PlanWatch(const std::vector<DemoFolder>& folders, size_t limit) {
    WatchPlan plan;
    for (const DemoFolder& folder : folders) {
        if (plan.targets.size() < limit) {
            plan.targets.push_back(TargetFor(folder));
        } else {
            ++plan.leftOut[folder.game];
        }
    }
    // Windows reports changes anywhere below a tree's top folder, which covers the folders left
    // out there; Wine does not, which the emblem's tooltip tells. The targets are the first
    // folders, in order.
    for (size_t index = 0; index < plan.targets.size(); ++index) {
        if (plan.leftOut[folders[index].game] > 0 && !HoldsDemos(folders[index])) {
            plan.targets[index].subtree = true;
            plan.targets[index].changes = WatchFor::NewFiles;
        }
    }
    return plan;
}

bool DemoAppeared(const AppState& state, const std::string& folder, DemoListings& listings) {
    listings.ForgetBelow(folder);
    for (const DemoFolder& demos : FindDemoPlaces(state, listings).folders) {
        listings.FoldedNames(demos.path);
    }
    return CountNameIfDemoAppeared(state, listings);
}

template <typename Read>
DemoListings::Listing& DemoListings::Kept(Listings& kept, const std::string& folder, Read read) {
    // Taken before the folder is read: a name that comes during the reading moves it on.
    std::optional<long long> stamp = platform::SettledStamp(folder);
    auto [place, made] = kept.try_emplace(folder);
    Listing& listing = place->second;
    listing.used = true;
    if (!listing.keepsTimes) {
        // A folder stays on its volume: asked until the answer is yes, as a folder that is not
        // there yet has no volume to ask.
        listing.keepsTimes = platform::KeepsFolderTimes(folder);
    }
    if (made || !listing.keepsTimes || !stamp || listing.stamp != stamp) {
        listing.stamp = stamp;
        read(listing, made);
    }
    return listing;
}

DemoListings::Listing& DemoListings::Files(const std::string& folder) {
    return Kept(files_, folder, [&](Listing& listing, bool made) {
        const std::vector<std::string> listed = platform::FileNames(folder);
        std::vector<std::string> names;
        for (const std::string& name : listed) {
            names.push_back(platform::FoldCase(name));
        }
        std::sort(names.begin(), names.end());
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

const std::vector<std::string>& DemoListings::Subfolders(const std::string& folder) {
    return Kept(subfolders_, folder,
                [&](Listing& listing, bool) { listing.names = platform::Subfolders(folder); })
        .names;
}

const std::string& DemoListings::UserFolder(platform::KnownFolder kind) {
    auto [place, made] = userFolders_.try_emplace(kind);
    if (made) {
        place->second = platform::KnownFolderPath(kind);
    }
    return place->second;
}

void DemoListings::ForgetBelow(const std::string& folder) {
    for (Listings* kept : {&files_, &subfolders_}) {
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
        if (IsAnyDemo(name) &&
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

void DemoListings::ForgetUnused() {
    ForgetUnusedOf(files_);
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

std::string FreshDemoName(const AppState& state, const Moment& now) {
    DemoListings listings;
    return FreshDemoName(state, now, listings);
}

std::string FreshDemoName(const AppState& state, const Moment& now, DemoListings& listings) {
    std::string name = FirstFreeName(state, now, listings);
    listings.ForgetUnused();
    return name;
}

}  // namespace wrax
