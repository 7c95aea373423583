#include "dpi.h"

#include <cstring>
#include <initializer_list>

#include "late_bound.h"

namespace wrax {

namespace {

UINT SystemDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen != nullptr) {
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

int CALLBACK NoteTrueType(const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM found) {
    if ((type & TRUETYPE_FONTTYPE) != 0) {
        *reinterpret_cast<bool*>(found) = true;
    }
    return 1;
}

bool IsTrueTypeInstalled(const char* face) {
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return false;
    }
    LOGFONTA query = {};
    query.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(query.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExA(screen, &query, NoteTrueType, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// 8.25 points, in hundredths of a point.
int UiFontHeight(UINT dpi) {
    return -MulDiv(825, static_cast<int>(dpi), 72 * 100);
}

// charWidth 0 keeps the face's own widths.
HFONT CreateFace(const char* face, UINT dpi, bool bold, int charWidth = 0) {
    // Off the bitmap DPI only TrueType will do: GDI's fallback for a missing face may otherwise
    // be a bitmap or a printer font.
    BYTE precision = dpi == USER_DEFAULT_SCREEN_DPI ? OUT_DEFAULT_PRECIS : OUT_TT_ONLY_PRECIS;
    // The regular face draws the user's prefix, pattern and folders, in the system's code page:
    // on a Japanese, Chinese or Korean Windows the mapper must pick a face with those
    // characters. The bold one draws only the program's own English captions.
    BYTE charset = bold ? ANSI_CHARSET : DEFAULT_CHARSET;
    return CreateFontA(UiFontHeight(dpi), charWidth, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                       FALSE, charset, precision, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

// The darkness of a sample drawn in black on white, as the controls would draw it; 0 when it
// could not be drawn.
long InkOf(HFONT font, int height) {
    static const char kSample[] = "Setup Info";
    const int width = height * static_cast<int>(sizeof kSample);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -2 * height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    long ink = 0;
    if (dc != nullptr && bitmap != nullptr && font != nullptr) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        HGDIOBJ oldFont = SelectObject(dc, font);
        RECT all = {0, 0, width, 2 * height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (TextOutA(dc, 0, 0, kSample, sizeof kSample - 1) && GdiFlush()) {
            const DWORD* pixel = static_cast<const DWORD*>(bits);
            for (int i = 0; i < width * 2 * height; ++i) {
                ink += 255 - static_cast<long>(pixel[i] & 0xFF);
            }
        }
        SelectObject(dc, oldFont);
        SelectObject(dc, oldBitmap);
    }
    DeleteObject(bitmap);
    DeleteDC(dc);
    return ink;
}

// Whether the face's bold draws heavier strokes than its regular: Wine's Tahoma Bold has a bold
// face's widths but the strokes of the regular one.
bool DrawsBold(const char* face, UINT dpi) {
    HFONT regular = CreateFace(face, dpi, false);
    HFONT bold = CreateFace(face, dpi, true);
    int height = -UiFontHeight(dpi);
    long regularInk = InkOf(regular, height);
    long boldInk = InkOf(bold, height);
    DeleteObject(regular);
    DeleteObject(bold);
    return regularInk > 0 && boldInk * 4 >= regularInk * 5;
}

// The scalable form of "MS Sans Serif", else a face close to it, else GDI's own TrueType
// sans-serif; a face only counts if its bold looks bold.
const char* FaceForDpi(UINT dpi) {
    if (dpi == USER_DEFAULT_SCREEN_DPI) {
        return "MS Sans Serif";
    }
    // A few milliseconds each time, and asked only when a window takes on a DPI.
    for (const char* face : {"Microsoft Sans Serif", "Tahoma"}) {
        if (IsTrueTypeInstalled(face) && DrawsBold(face, dpi)) {
            return face;
        }
    }
    return "";
}

// The layout was drawn for the widths of "MS Sans Serif": this sample is 214 pixels wide in it
// at 8.25 points and 96 DPI.
constexpr char kWidthSample[] = "The quick brown fox jumps over the lazy dog.";
constexpr int kWidthSampleAt96 = 214;

struct FontWidths {
    int sample;
    int average;
};

FontWidths WidthsOf(HFONT font) {
    FontWidths widths = {0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        return widths;
    }
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    TEXTMETRICA metrics = {};
    if (GetTextExtentPoint32A(dc, kWidthSample, sizeof kWidthSample - 1, &size) &&
        GetTextMetricsA(dc, &metrics)) {
        widths = {size.cx, metrics.tmAveCharWidth};
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return widths;
}

// The regular face, narrowed as little as it takes to set text as wide as "MS Sans Serif" does,
// so that the instructions still fit their label.
HFONT CreateFittedFace(const char* face, UINT dpi) {
    const int target = MulDiv(kWidthSampleAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    HFONT font = CreateFace(face, dpi, false);
    FontWidths widths = WidthsOf(font);
    for (int charWidth = widths.average - 1;
         font != nullptr && widths.sample > target && charWidth > 0; --charWidth) {
        DeleteObject(font);
        font = CreateFace(face, dpi, false, charWidth);
        widths = WidthsOf(font);
    }
    return font;
}

}  // namespace

UINT WindowDpi(HWND window) {
    static const auto getDpiForWindow =
        LateBound<UINT(WINAPI*)(HWND)>("user32.dll", "GetDpiForWindow");
    UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : SystemDpi();
}

SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi = LateBound<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(
        "user32.dll", "AdjustWindowRectExForDpi");
    RECT rect = {0, 0, clientWidth, clientHeight};
    if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, exStyle, dpi)) {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

int SystemMetricForDpi(int index, UINT dpi) {
    static const auto metricForDpi =
        LateBound<int(WINAPI*)(int, UINT)>("user32.dll", "GetSystemMetricsForDpi");
    if (metricForDpi != nullptr) {
        return metricForDpi(index, dpi);
    }
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(SystemDpi()));
}

HICON LoadIconOfSize(HINSTANCE instance, int iconId, int size) {
    return static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
}

HFONT CreateUiFont(UINT dpi, bool bold) {
    // The bold texts are short captions with room to spare.
    if (dpi == USER_DEFAULT_SCREEN_DPI || bold) {
        return CreateFace(FaceForDpi(dpi), dpi, bold);
    }
    return CreateFittedFace(FaceForDpi(dpi), dpi);
}

}  // namespace wrax
