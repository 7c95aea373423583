#include "demo_files.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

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

std::vector<std::string> RootsOf(const AppState& state, const GameInfo& game,
                                 DemoListings& listings) {
    std::vector<std::string> roots;
    if (!IsInstalled(state, game)) {
        return roots;
    }
    roots.push_back(state.*game.folder);
    for (const UserGameFolder& folder : game.userFolders) {
        const std::string& base = listings.UserFolder(folder.base);
        if (!base.empty()) {
            roots.push_back(base + folder.subfolder);
        }
    }
    return roots;
}

struct DemoFolder {
    std::string path;  // with its trailing backslash
    const GameInfo* game;
};

// Where the installed games record, and what their clients ask of a name.
struct DemoPlaces {
    std::vector<DemoFolder> folders;
    NameRules rules;
};

// The original builds its demo's path from "<basedir>/<game dir>" and its basedir is "." unless
// the player sets another: the game folder stands for the basedir and its longest subfolder for
// the game dir, so a name that fits there fits wherever that client records.
void FitRecordPath(const GameInfo& game, const std::string& folder,
                   const std::vector<std::string>& subfolders, NameRules& rules) {
    if (game.recordPathBytes == 0) {
        return;
    }
    size_t gameDir = std::strlen(game.baseSubfolder) - 1;
    for (const std::string& subfolder : subfolders) {
        gameDir = std::max(gameDir, subfolder.size());
    }
    // "/demos/", the extension and the closing zero byte.
    size_t used = folder.size() + gameDir + 1 + std::strlen(kDemoFolderName) + 1 +
                  std::strlen(game.demoExtensions.front()) + 1;
    size_t room = used < game.recordPathBytes ? game.recordPathBytes - used : 0;
    rules.maxBytes = std::min(rules.maxBytes, std::max(room, kMinDemoNameBytes));
}

// One listing of every root; the demos folders themselves are read by the lookups.
DemoPlaces FindDemoPlaces(const AppState& state, DemoListings& listings) {
    DemoPlaces places;
    for (const GameInfo& game : kGames) {
        std::vector<std::string> roots = RootsOf(state, game, listings);
        if (roots.empty()) {
            continue;
        }
        AddClientRules(game, places.rules);
        for (const std::string& root : roots) {
            const std::vector<std::string>& subfolders = listings.Subfolders(root);
            if (&root == &roots.front()) {
                FitRecordPath(game, root, subfolders, places.rules);
            }
            for (const std::string& mod : subfolders) {
                places.folders.push_back({root + mod + '\\' + kDemoFolderName + '\\', &game});
            }
        }
    }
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

// The number a demo's name carries after the stem, 1 for none; 0 when the rest of the name is
// not "-N" and one of the game's extensions, with N as NumberSuffix writes it.
int DemoNumberIn(std::string_view ending, const GameInfo& game) {
    int number = 1;
    if (!ending.empty() && ending.front() == '-') {
        size_t end = 1;
        number = 0;
        while (end < ending.size() && number <= kMaxDemoNumber &&
               std::isdigit(static_cast<unsigned char>(ending[end]))) {
            number = number * 10 + (ending[end++] - '0');
        }
        if (end == 1 || ending[1] == '0' || number < 2 || number > kMaxDemoNumber) {
            return 0;
        }
        ending.remove_prefix(end);
    }
    return IsDemoExtension(ending, game) ? number : 0;
}

// Calls visit(ending) with what follows the stem in every file name of the folder that starts
// with it, compared as the file system compares names.
template <typename Visit>
void ForEachEnding(DemoListings& listings, const std::string& folder, const std::string& stem,
                   Visit visit) {
    const std::string folded = platform::FoldCase(stem);
    const std::vector<std::string>& names = listings.FoldedNames(folder);
    // Sorted: the names that start with the stem stand together, from the first not below it.
    for (auto name = std::lower_bound(names.begin(), names.end(), folded);
         name != names.end() && name->compare(0, folded.size(), folded) == 0; ++name) {
        visit(std::string_view(*name).substr(folded.size()));
    }
}

// Which numbers the demos of that stem in every folder carry.
std::vector<bool> TakenNumbers(const std::vector<DemoFolder>& folders, const std::string& stem,
                               DemoListings& listings) {
    std::vector<bool> taken(kMaxDemoNumber + 1);
    for (const DemoFolder& folder : folders) {
        ForEachEnding(listings, folder.path, stem, [&](std::string_view ending) {
            taken[static_cast<size_t>(DemoNumberIn(ending, *folder.game))] = true;
        });
    }
    return taken;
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

// The first number no demo of its stem carries in any folder.
std::string FirstFreeName(const AppState& state, const Moment& now, DemoListings& listings) {
    const DemoPlaces places = FindDemoPlaces(state, listings);
    std::string listedStem;
    std::vector<bool> taken;
    for (int first = 1; first <= kMaxDemoNumber;) {
        int last = LastOfSameLength(first);
        std::string stem = DemoStem(state.NamePrefix, state.NameFormat, now,
                                    NumberSuffix(first).size(), places.rules);
        // The stem changes only when the prefix must give way to a longer number.
        if (taken.empty() || stem != listedStem) {
            taken = TakenNumbers(places.folders, stem, listings);
            listedStem = stem;
        }
        for (int number = first; number <= last; ++number) {
            if (!taken[static_cast<size_t>(number)]) {
                return stem + NumberSuffix(number);
            }
        }
        first = last + 1;
    }
    return MakeDemoName(state.NamePrefix, state.NameFormat, now, 1, places.rules);
}

}  // namespace

GameRoots DemoRoots(const AppState& state, DemoListings& listings) {
    GameRoots roots;
    for (const GameInfo& game : kGames) {
        roots[IndexOf(game)] = RootsOf(state, game, listings);
    }
    return roots;
}

GameRoots DemoRoots(const AppState& state) {
    DemoListings listings;
    return DemoRoots(state, listings);
}

template <typename Read>
const std::vector<std::string>& DemoListings::Kept(Listings& kept, const std::string& folder,
                                                   Read read) {
    // Taken before the folder is read: a name that comes during the reading moves it on.
    std::optional<long long> stamp = platform::SettledStamp(folder);
    auto [place, made] = kept.try_emplace(folder);
    Listing& listing = place->second;
    listing.used = true;
    if (made) {
        // A folder stays on its volume: asked once.
        listing.keepsTimes = platform::KeepsFolderTimes(folder);
    }
    if (made || !listing.keepsTimes || !stamp || listing.stamp != stamp) {
        listing.stamp = stamp;
        read(listing.names);
    }
    return listing.names;
}

const std::vector<std::string>& DemoListings::FoldedNames(const std::string& folder) {
    return Kept(files_, folder, [&](std::vector<std::string>& names) {
        names = platform::FileNames(folder);
        for (std::string& name : names) {
            name = platform::FoldCase(std::move(name));
        }
        std::sort(names.begin(), names.end());
    });
}

const std::vector<std::string>& DemoListings::Subfolders(const std::string& folder) {
    return Kept(subfolders_, folder,
                [&](std::vector<std::string>& names) { names = platform::Subfolders(folder); });
}

const std::string& DemoListings::UserFolder(platform::KnownFolder kind) {
    auto [place, made] = userFolders_.try_emplace(kind);
    if (made) {
        place->second = platform::KnownFolderPath(kind);
    }
    return place->second;
}

void DemoListings::ForgetUnused() {
    ForgetUnusedOf(files_);
    ForgetUnusedOf(subfolders_);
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

bool NamesDemoOnDisk(const AppState& state, const std::string& name, DemoListings& listings) {
    bool found = false;
    for (const DemoFolder& folder : FindDemoPlaces(state, listings).folders) {
        ForEachEnding(listings, folder.path, name, [&](std::string_view ending) {
            found = found || IsDemoExtension(ending, *folder.game);
        });
    }
    return found;
}

bool NamesDemoOnDisk(const AppState& state, const std::string& name) {
    DemoListings listings;
    return NamesDemoOnDisk(state, name, listings);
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
