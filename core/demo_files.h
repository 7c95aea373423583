// The demos the games record: where they land, and whether a name is already taken on disk.
#pragma once

#include <string>
#include <vector>

#include "app_state.h"
#include "moment.h"

namespace wrax {

// The folder, below the game's base folder or a mod's, that a game records its demos into.
inline constexpr const char* kDemoFolderName = "demos";

// Folders below which an installed game records demos, in a "demos" folder of the base or of
// any mod folder: each installed game's folder, then its source ports' folders for the user.
std::vector<std::string> DemoRoots(const AppState& state);

// True when a demo of that name, with any game's extension, is in a watched folder.
bool NamesDemoOnDisk(const AppState& state, const std::string& name);

// The highest number a fresh name carries.
inline constexpr int kMaxDemoNumber = 99999;

// The name for the next recording: the moment's name, numbered "-2", "-3"... past any demo
// already on disk, so no recording ever overwrites another; when every number up to
// kMaxDemoNumber is taken, the moment's name itself. Each demos folder is listed once for the
// name's stem, whatever the number of demos in it, and once more only where a longer number
// shortens the prefix.
std::string FreshDemoName(const AppState& state, const Moment& now);

}  // namespace wrax
