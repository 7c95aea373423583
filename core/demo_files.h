// The demos the games record: where they land, and whether a name is already taken on disk.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app_state.h"
#include "moment.h"

namespace wrax {

// The folder, below the game's base folder or a mod's, that a game records its demos into.
inline constexpr const char* kDemoFolderName = "demos";

// Folders below which a game records demos, in a "demos" folder of the base or of any mod
// folder, in the order of kGames: the game's folder, then its source ports' folders for the
// user; none for a game that is not installed.
using GameRoots = std::array<std::vector<std::string>, kGameCount>;
GameRoots DemoRoots(const AppState& state);

// True when a demo of that name, with any game's extension, is in a watched folder.
bool NamesDemoOnDisk(const AppState& state, const std::string& name);

// The name for the next recording: the moment's name, numbered "-2", "-3"... past any demo
// already on disk, so no recording ever overwrites another.
std::string FreshDemoName(const AppState& state, const Moment& now);

}  // namespace wrax
