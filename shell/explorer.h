// Explorer, opened at a folder for the player.
#pragma once

#include <string>

namespace wrax {

// Starts Explorer at the folder, its file `selected` selected unless that is empty; false when
// it could not be started.
bool OpenInExplorer(const std::string& folder, const std::string& selected);

}  // namespace wrax
