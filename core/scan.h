// The one look at the disk a pass begins with: which games are installed and by which program,
// the folders that hold their files, where they record demos and what their clients ask of a
// name. The watch, the name search, the writes and the recording checks all read it.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app_state.h"
#include "demo_listings.h"
#include "demo_name.h"

namespace wrax {

// The folder, below the game's base folder or a mod's, that a game records its demos into.
inline constexpr const char* kDemoFolderName = "demos";

// A folder that holds a game's base and mod folders.
struct GameRoot {
    std::string path;  // with its trailing backslash
    // The source port whose folder for the user's files it is; nullptr for the game folder.
    const char* client;
    bool operator==(const GameRoot& other) const {
        return path == other.path && client == other.client;
    }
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

// What a folder where demos are found is to its game.
enum class DemoFolderKind {
    // The game's own folder, or a source port's folder for the user's files: base and mod
    // folders appear in it.
    GameFolder,
    UserFolder,
    // The "demos" folder of the base folder, where the game records unless a mod is loaded.
    Base,
    // The "demos" folder of a mod folder.
    Mod,
};

struct DemoFolder {
    std::string path;  // with its trailing backslash
    size_t game;       // the game's place in kGames
    DemoFolderKind kind;
    // False for a demos folder the game has not made yet, at its first recording there.
    bool exists;
    // Known to be the same folder as at the last look, and its game dir the same: the names of
    // the folders above each, up to the root, were not read again. A watch kept on one needs no
    // check of which folder it is.
    bool settled = false;
    bool gameDirSettled = false;
    bool operator==(const DemoFolder& other) const {
        return path == other.path && game == other.game && kind == other.kind &&
               exists == other.exists;
    }
    // A base's or a mod's demos folder, not a root.
    bool HoldsDemos() const { return kind == DemoFolderKind::Base || kind == DemoFolderKind::Mod; }
};

struct Scan {
    // In the order of kGames.
    std::array<GameScan, kGameCount> games;
    // Every folder where the installed games record or where such folders appear: first each
    // game's roots, so no game goes unseen; then the base folders' demos folders; then the mods',
    // a game at a time in turn, so that a game with many does not push out the other's.
    std::vector<DemoFolder> folders;
    // What every client of the installed games asks of a name.
    NameRules rules;

    const GameScan& Of(const GameInfo& game) const { return games[IndexOf(game)]; }
};

// Looks at the disk for the pass: the program `previous` found is asked about first, so a
// settled pass asks about one program name an installed game. Subfolders come from the kept
// listings.
Scan ScanGames(const AppState& state, DemoListings& listings, const Scan& previous = {});

// The demos folders and the name rules again, from the roots and the kept listings: after a
// change of folder names between passes, with the listings of what changed forgotten.
void FindDemoFolders(const AppState& state, Scan& scan, DemoListings& listings);

}  // namespace wrax
