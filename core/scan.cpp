// The pass's one look at the installed games and the folders where they record.
#include "scan.h"

#include <algorithm>
#include <cstring>

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

namespace {

// As Windows compares paths: the file system's case folding, not the user's language.
bool SamePath(const std::string& a, const std::string& b) {
    return platform::FoldCase(a) == platform::FoldCase(b);
}

// From the folder's kept listing: a pass asks the disk only for the folder's time, where a look
// for a missing name would make Wine read the whole folder again.
bool HasSubfolder(DemoListings& listings, const std::string& folder, const std::string& name) {
    const std::vector<std::string>& names = listings.Subfolders(folder);
    const std::string folded = platform::FoldCase(name);
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& each) { return platform::FoldCase(each) == folded; });
}

// The game folder, then each port's folder for the user that exists and is not a folder listed
// already: a game installed in that very folder is found there once.
std::vector<GameRoot> RootsOf(const std::string& folder, const GameInfo& game,
                              DemoListings& listings) {
    std::vector<GameRoot> roots = {{folder, nullptr}};
    for (const ClientInfo& client : game.clients) {
        if (!client.homeFolder) {
            continue;
        }
        const std::string& base = listings.UserFolder(client.homeFolder->base);
        if (base.empty()) {
            continue;
        }
        const std::string subfolder = client.homeFolder->subfolder;
        std::string path = base + subfolder;
        bool listed = std::any_of(roots.begin(), roots.end(),
                                  [&](const GameRoot& root) { return SamePath(root.path, path); });
        if (!listed && HasSubfolder(listings, base, WithoutLastChar(subfolder))) {
            roots.push_back({std::move(path), client.name});
        }
    }
    return roots;
}

DemoFolder DemosFolderOf(const std::string& root, const std::string& subfolder, size_t game,
                         DemoListings& listings) {
    std::string gameDir = root + subfolder + '\\';
    bool exists = HasSubfolder(listings, gameDir, kDemoFolderName);
    std::string path = gameDir + kDemoFolderName + '\\';
    DemoFolderKind kind = EqualIgnoringCase(subfolder + '\\', kGames[game].baseSubfolder)
                              ? DemoFolderKind::Base
                              : DemoFolderKind::Mod;
    return {std::move(path), game, kind, exists};
}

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

}  // namespace

Scan ScanGames(const AppState& state, DemoListings& listings, const Scan& previous) {
    listings.NewLook();
    Scan scan;
    for (const GameInfo& game : kGames) {
        GameScan& found = scan.games[IndexOf(game)];
        found.program = InstalledProgram(state.*game.folder, game, previous.Of(game).program);
        if (found.Installed()) {
            found.roots = RootsOf(state.*game.folder, game, listings);
        }
    }
    FindDemoFolders(state, scan, listings);
    return scan;
}

void FindDemoFolders(const AppState& state, Scan& scan, DemoListings& listings) {
    scan.folders.clear();
    scan.rules = {};
    std::array<std::vector<DemoFolder>, kGameCount> bases, mods;
    for (const GameInfo& game : kGames) {
        size_t index = IndexOf(game);
        if (!scan.games[index].Installed()) {
            continue;
        }
        AddClientRules(game, scan.rules);
        FitRecordPath(game, state.*game.folder, listings.Subfolders(state.*game.folder),
                      scan.rules);
        for (const GameRoot& root : scan.games[index].roots) {
            DemoFolderKind kind =
                root.client == nullptr ? DemoFolderKind::GameFolder : DemoFolderKind::UserFolder;
            scan.folders.push_back({root.path, index, kind, true});
            const std::vector<std::string>& subfolders = listings.Subfolders(root.path);
            bool rootKept = listings.SubfoldersKept(root.path);
            for (const std::string& subfolder : subfolders) {
                DemoFolder demos = DemosFolderOf(root.path, subfolder, index, listings);
                demos.gameDirSettled = rootKept;
                demos.settled = rootKept && listings.SubfoldersKept(root.path + subfolder + '\\');
                (demos.kind == DemoFolderKind::Base ? bases : mods)[index].push_back(demos);
            }
        }
    }
    for (const std::vector<DemoFolder>& ofGame : bases) {
        scan.folders.insert(scan.folders.end(), ofGame.begin(), ofGame.end());
    }
    size_t turns = 0;
    for (const std::vector<DemoFolder>& ofGame : mods) {
        turns = std::max(turns, ofGame.size());
    }
    for (size_t turn = 0; turn < turns; ++turn) {
        for (const std::vector<DemoFolder>& ofGame : mods) {
            if (turn < ofGame.size()) {
                scan.folders.push_back(ofGame[turn]);
            }
        }
    }
}

}  // namespace wrax
