// Geometry in twips, turned into pixels at a window's actual DPI.
#pragma once

#include <windows.h>

namespace wrax {

inline constexpr int kTwipsPerInch = 1440;

inline int TwipsToPixels(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch);
}

// The window's DPI on systems that know per-monitor DPI, the system DPI elsewhere.
UINT WindowDpi(HWND window);

// The outer size of a window whose client area is clientWidth x clientHeight pixels.
SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);

// "MS Sans Serif" at 8.25 points, the program's only typeface.
HFONT CreateUiFont(UINT dpi, bool bold);

}  // namespace wrax
