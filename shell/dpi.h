// Geometry in twips, turned into pixels at a window's actual DPI, and the font and icons drawn
// at that DPI.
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

// GetSystemMetrics for the given DPI, SM_CXICON or SM_CXSMICON for example.
int SystemMetricForDpi(int index, UINT dpi);

// The icon resource's image of that size, drawn for it rather than stretched; destroy it with
// DestroyIcon.
HICON LoadIconOfSize(HINSTANCE instance, int iconId, int size);

// The program's typeface at 8.25 points: "MS Sans Serif" at 96 DPI, where its bitmaps are drawn
// for that size; everywhere else a scalable TrueType face whose bold looks bold: its TrueType
// form "Microsoft Sans Serif", else "Tahoma", else the system's own sans-serif; the regular one
// narrowed, if it is wider, to the widths of "MS Sans Serif" that the layout was drawn for.
HFONT CreateUiFont(UINT dpi, bool bold);

}  // namespace wrax
