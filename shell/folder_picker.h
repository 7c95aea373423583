// The shell's folder browser, modal to the owner window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace wrax {

// The chosen folder's file-system path, or nothing when cancelled or when it has no such path.
// The browser opens with `current` selected when that folder exists.
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title,
                                           const std::string& current);

}  // namespace wrax
