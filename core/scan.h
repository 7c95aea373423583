// The one look at the disk a pass begins with: which games are installed and by which program,
// the folders that hold their files, their game dirs and where they record demos, and what their
// clients ask of a name. The watch, the ledger, the name search, the writes and the recording
// checks all read it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app_state.h"
#include "demo_name.h"
#include "folder_cache.h"

namespace wrax {

// The "demos" folder of a game dir.
struct DemosFolder {
    std::string path;  // with its trailing backslash
    // False for a demos folder the game has not made yet, at its first recording there.
    bool exists = false;
    // Known to be the same folder as at the last look: the names of the folders above it, up to
    // the root, were not read again. A watch kept on it needs no check of which folder it is.
    bool settled = false;
    bool operator==(const DemosFolder&) const = default;
};

// A base or mod folder.
struct GameDir {
    std::string path;  // with its trailing backslash
    // The mod's folder name as the disk spells it; empty for the base folder.
    std::string mod;
    // Known to be the same folder as at the last look: its root is, and its root's names were not
    // read again.
    bool settled = false;
    DemosFolder demos;

    bool IsBase() const { return mod.empty(); }
    bool operator==(const GameDir&) const = default;
};

// A folder that holds a game's base and mod folders.
struct GameRoot {
    std::string path;  // with its trailing backslash
    // The source port whose folder for the user's files it is; nullptr for the game folder.
    const char* client = nullptr;
    // The same folder as at the last scan, by its identity and not only its path (one put in its
    // place is another), the game found in it then as now.
    bool settled = false;
    // The base folder first, if there, then the mods, as the disk lists them.
    std::vector<GameDir> gameDirs = {};
    bool operator==(const GameRoot&) const = default;
};

struct GameScan {
    // One of the game's programs that its folder holds: the one found by the last scan while it
    // stays, else the first of its clients' programs there. nullptr: the game is not installed.
    const char* program = nullptr;
    // The game folder first, then each port's folder for the user that exists; each folder once,
    // as Windows compares paths. None while the game is not installed.
    std::vector<GameRoot> roots;

    bool Installed() const { return program != nullptr; }
};

struct Scan {
    // In the order of kGames.
    std::array<GameScan, kGameCount> games;
    // What every client of the installed games asks of a name.
    NameRules rules;

    const GameScan& Of(const GameInfo& game) const { return games[IndexOf(game)]; }
};

// Which of the games, in the order of kGames.
using GameSet = std::array<bool, kGameCount>;

// A demos folder that exists, and the games that record there.
struct DemosPlace {
    std::string path;  // with its trailing backslash
    GameSet games;
};

// Every demos folder of the scan that exists, once however many game dirs lead to it: two games
// in one folder share their mods' demos folders.
std::vector<DemosPlace> DemosFolders(const Scan& scan);

// Looks at the disk for the pass: the program `previous` found is asked about first, so a
// settled pass asks about one program name an installed game. Folder names come from the kept
// listings.
Scan ScanGames(const AppState& state, FolderCache& cache, const platform::KnownFolders& known,
               const Scan& previous = {});

// The game dirs again, from the roots and the kept listings: after a change of folder names
// between passes, with the listings of what changed forgotten.
void FindGameDirs(Scan& scan, FolderCache& cache);

}  // namespace wrax
