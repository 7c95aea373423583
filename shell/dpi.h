// Geometry in twips, turned into pixels at a window's actual DPI, and the font and icons drawn
// at that DPI.
#pragma once

#include <windows.h>

#include "scoped_handle.h"

namespace wrax {

inline constexpr int kTwipsPerInch = 1440;

inline int TwipsToPixels(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch);
}

// A place and size in twips.
struct TwipsRect {
    int x;
    int y;
    int width;
    int height;
};

// Places the window at `twips` of its parent's client area, in pixels at this DPI.
void MoveToTwips(HWND window, const TwipsRect& twips, UINT dpi);

// The window's DPI on systems that know per-monitor DPI, the system DPI elsewhere.
UINT WindowDpi(HWND window);
// The DPI of the primary screen, where a window is made before it has a DPI of its own.
UINT ScreenDpi();

// The outer size of a window whose client area is clientWidth x clientHeight pixels.
SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi);

// GetSystemMetrics for the given DPI, SM_CXICON or SM_CXSMICON for example.
int SystemMetricForDpi(int index, UINT dpi);

// The icon resource's image of that size, drawn for it rather than stretched.
OwnedIcon LoadIconOfSize(HINSTANCE instance, int iconId, int size);

// What is drawn over an icon of the exe's: it greyed, the warning sign in its bottom right corner
// (the sign's side a share of the icon's), both, or neither.
struct IconMarks {
    bool greyed = false;
    int signPercent = 0;
};

// The icon of that size so marked; the plain icon where the marks cannot be drawn.
OwnedIcon LoadIconOfSize(HINSTANCE instance, int iconId, IconMarks marks, int size);

// The program's typeface at 8.25 points: "MS Sans Serif" at 96 DPI, where its bitmaps are drawn
// for that size; everywhere else a scalable TrueType face: its TrueType form "Microsoft Sans
// Serif", else the system's own sans-serif. Whatever face the system gives, the regular one is
// made smaller or narrowed, if its lines are higher or its text wider, to the line height and
// widths of "MS Sans Serif" that the layout was drawn for.
OwnedFont CreateUiFont(UINT dpi, bool bold);

}  // namespace wrax
