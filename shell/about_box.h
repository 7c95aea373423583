#pragma once

#include <windows.h>

namespace wrax {

// The About message, modal to the owner; returns when the user presses OK.
void ShowAbout(HWND owner);

}  // namespace wrax
