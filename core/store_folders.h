// Where the stores and the games' own installers put the games: looked up once, at the first
// start, for a game whose default folder holds no game program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app_state.h"

namespace wrax {

// The library folders a Steam libraryfolders.vdf names, in either of its layouts; empty when
// the text is damaged or laid out otherwise.
std::vector<std::string> SteamLibraries(std::string_view vdf);

// The folder name below steamapps\common\ that a Steam appmanifest_<id>.acf gives; empty when
// the text is damaged or has none.
std::string SteamInstallDir(std::string_view manifest);

// Every folder, with its trailing backslash, where a store or an installer says the game is:
// the Steam libraries' copies first, then the registry values of the table, in order, then the
// stores' folders below the system's.
std::vector<std::string> StoreFolders(const GameInfo& game);

// Moves each game whose folder holds no game program to the first of its store folders that
// holds one.
void FindStoreInstalls(AppState& state);

}  // namespace wrax
