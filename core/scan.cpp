// The pass's one look at the installed games and the folders where they record.
#include "scan.h"

#include <algorithm>
#include <cstring>

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

namespace {

bool HasSubfolder(FolderCache& cache, const std::string& folder, const char* name) {
    return cache.SubfoldersOnDisk(folder).Has(platform::FoldCase(name));
}

// The game folder, then each port's folder for the user that exists and is not a folder listed
// already: a game installed in that very folder is found there once.
std::vector<GameRoot> RootsOf(const std::string& folder, const GameInfo& game, FolderCache& cache,
                              const platform::KnownFolders& known) {
    std::vector<GameRoot> roots = {{folder, nullptr}};
    for (const ClientInfo& client : game.clients) {
        if (!client.homeFolder) {
            continue;
        }
        const std::string& base = known[client.homeFolder->base];
        if (base.empty()) {
            continue;
        }
        const char* subfolder = client.homeFolder->subfolder;
        std::string path = GameDirPath(base, subfolder);
        bool listed = std::any_of(roots.begin(), roots.end(),
                                  [&](const GameRoot& root) { return SamePath(root.path, path); });
        if (!listed && HasSubfolder(cache, base, subfolder)) {
            roots.push_back({std::move(path), client.name});
        }
    }
    return roots;
}

bool WasRoot(const GameScan& previous, const GameRoot& root) {
    return std::any_of(previous.roots.begin(), previous.roots.end(),
                       [&](const GameRoot& old) { return SamePath(old.path, root.path); });
}

// True when the folder is another installed game's base folder or game folder: with both games
// in one folder, or one game's inside the other's, each would otherwise take the other's for a
// mod of its own, keep its scripts for copies and write its own over them.
bool OtherGamesFolder(const Scan& scan, const GameInfo& game, const std::string& folder) {
    for (const GameInfo& other : kGames) {
        if (&other == &game) {
            continue;
        }
        for (const GameRoot& root : scan.Of(other).roots) {
            if (SamePath(folder, root.path) ||
                SamePath(folder, GameDirPath(root.path, other.baseFolder))) {
                return true;
            }
        }
    }
    return false;
}

// Each client that builds its demo's path from its working folder, "./<game dir>/demos/<name>"
// and the extension, must fit it in its buffer, and Windows, opening it from the game folder,
// in MAX_PATH with the game folder before it. The longest subfolder stands for the game dir, so
// a name that fits there fits in whichever mod the player records.
void FitRecordPath(const GameInfo& game, const std::string& folder, const Listing& subfolders,
                   NameRules& rules) {
    const size_t windowsPathBytes = 260;  // MAX_PATH, the closing zero among them
    size_t gameDir = std::strlen(game.baseFolder);
    for (const Entry& subfolder : subfolders.entries) {
        gameDir = std::max(gameDir, subfolder.name.size());
    }
    // The game dir, "/demos/", the extension and the closing zero byte.
    size_t fromGameDir = gameDir + 1 + std::strlen(kDemoFolderName) + 1 +
                         std::strlen(*game.demoExtensions.begin()) + 1;
    auto roomIn = [](size_t limit, size_t used) { return used < limit ? limit - used : 0; };
    for (const ClientInfo& client : game.clients) {
        if (client.recordPathBytes != 0) {
            size_t room = std::min(roomIn(client.recordPathBytes, std::strlen("./") + fromGameDir),
                                   roomIn(windowsPathBytes, folder.size() + fromGameDir));
            rules.maxBytes = std::min(rules.maxBytes, std::max(room, kMinDemoNameBytes));
        }
    }
}

}  // namespace

Scan ScanGames(const AppState& state, FolderCache& cache, const platform::KnownFolders& known,
               const Scan& previous) {
    Scan scan;
    for (const GameInfo& game : kGames) {
        GameScan& found = scan.games[IndexOf(game)];
        const GameScan& before = previous.Of(game);
        found.program = InstalledProgram(state.*game.folder, game, before.program);
        if (!found.Installed()) {
            continue;
        }
        found.roots = RootsOf(state.*game.folder, game, cache, known);
        for (GameRoot& root : found.roots) {
            // The same path is not enough: the folder may have been replaced under it.
            const bool same = cache.SameFolder(root.path);
            root.settled = same && before.Installed() && WasRoot(before, root);
        }
        AddClientRules(game, scan.rules);
        FitRecordPath(game, state.*game.folder, cache.SubfoldersOnDisk(state.*game.folder),
                      scan.rules);
    }
    FindGameDirs(scan, cache);
    return scan;
}

std::vector<DemosPlace> DemosFolders(const Scan& scan) {
    std::vector<DemosPlace> places;
    for (size_t game = 0; game < kGameCount; ++game) {
        for (const GameRoot& root : scan.games[game].roots) {
            for (const GameDir& dir : root.gameDirs) {
                if (!dir.demos.exists) {
                    continue;
                }
                auto known = std::find_if(
                    places.begin(), places.end(),
                    [&](const DemosPlace& each) { return SamePath(each.path, dir.demos.path); });
                if (known == places.end()) {
                    known = places.insert(places.end(), {dir.demos.path, {}});
                }
                known->games[game] = true;
            }
        }
    }
    return places;
}

void FindGameDirs(Scan& scan, FolderCache& cache) {
    const std::string demosFolded = platform::FoldCase(kDemoFolderName);
    for (const GameInfo& game : kGames) {
        const std::string baseFolded = platform::FoldCase(game.baseFolder);
        for (GameRoot& root : scan.games[IndexOf(game)].roots) {
            root.gameDirs.clear();
            const Listing& subfolders = cache.SubfoldersOnDisk(root.path);
            bool rootKept = cache.SubfoldersKept(root.path);
            for (const Entry& subfolder : subfolders.entries) {
                GameDir dir;
                dir.path = GameDirPath(root.path, subfolder.name);
                if (OtherGamesFolder(scan, game, dir.path)) {
                    continue;
                }
                if (subfolder.folded != baseFolded) {
                    dir.mod = subfolder.name;
                }
                dir.settled = rootKept;
                dir.demos.path = DemosPath(dir.path);
                dir.demos.exists = cache.SubfoldersOnDisk(dir.path).Has(demosFolded);
                dir.demos.settled = rootKept && cache.SubfoldersKept(dir.path);
                // The base folder first, then the mods in the order of their folded names.
                root.gameDirs.insert(dir.IsBase() ? root.gameDirs.begin() : root.gameDirs.end(),
                                     std::move(dir));
            }
        }
    }
}

}  // namespace wrax
