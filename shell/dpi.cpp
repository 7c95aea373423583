#include "dpi.h"

#include <cstring>
#include <vector>

#include "icon_pixels.h"
#include "late_bound.h"
#include "resource_ids.h"

namespace wrax {

namespace {

int CALLBACK NoteTrueType(const LOGFONTA*, const TEXTMETRICA*, DWORD type, LPARAM found) {
    if ((type & TRUETYPE_FONTTYPE) != 0) {
        *reinterpret_cast<bool*>(found) = true;
    }
    return 1;
}

using OwnedBitmap = Owned<HBITMAP, DeleteObject>;

BITMAPINFO TopDown32Bits(int size) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The icon's colour image, `size` pixels square, top row first; empty when it cannot be read.
std::vector<IconPixel> PixelsOf(HICON icon, int size) {
    ICONINFO parts = {};
    if (icon == nullptr || !GetIconInfo(icon, &parts)) {
        return {};
    }
    const OwnedBitmap colour(parts.hbmColor);
    const OwnedBitmap mask(parts.hbmMask);
    std::vector<IconPixel> pixels(static_cast<size_t>(size) * size);
    BITMAPINFO format = TopDown32Bits(size);
    OwnedScreenDc screen(GetDC(nullptr));
    if (!colour || !screen ||
        GetDIBits(screen.Get(), colour.Get(), 0, size, pixels.data(), &format, DIB_RGB_COLORS) !=
            size) {
        return {};
    }
    return pixels;
}

OwnedIcon IconOf(const std::vector<IconPixel>& pixels, int size) {
    BITMAPINFO format = TopDown32Bits(size);
    void* bits = nullptr;
    const OwnedBitmap colour(CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!colour) {
        return {};
    }
    std::memcpy(bits, pixels.data(), pixels.size() * sizeof(IconPixel));
    // The mask, rows of whole 16-bit words, marks what is wholly transparent, for whatever draws
    // the icon without its alpha.
    const size_t stride = (static_cast<size_t>(size) + 15) / 16 * 2;
    std::vector<BYTE> maskBits(stride * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (pixels[static_cast<size_t>(y * size + x)].alpha == 0) {
                maskBits[y * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        }
    }
    const OwnedBitmap mask(CreateBitmap(size, size, 1, 1, maskBits.data()));
    ICONINFO parts = {TRUE, 0, 0, mask.Get(), colour.Get()};
    // The icon takes copies of the bitmaps.
    return OwnedIcon(mask ? CreateIconIndirect(&parts) : nullptr);
}

bool IsTrueTypeInstalled(const char* face) {
    OwnedScreenDc screen(GetDC(nullptr));
    if (!screen) {
        return false;
    }
    LOGFONTA query = {};
    query.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(query.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExA(screen.Get(), &query, NoteTrueType, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// 8.25 points, in hundredths of a point.
int UiFontHeight(UINT dpi) {
    return -MulDiv(825, static_cast<int>(dpi), 72 * 100);
}

// charWidth 0 keeps the face's own widths; height 0 is the 8.25 points of the layout.
OwnedFont CreateFace(const char* face, UINT dpi, bool bold, int charWidth = 0, int height = 0) {
    // At any DPI but 96, for which the bitmap font is drawn, only TrueType will do: GDI's font
    // mapper may otherwise substitute a bitmap or a printer font for a missing face.
    BYTE precision = dpi == USER_DEFAULT_SCREEN_DPI ? OUT_DEFAULT_PRECIS : OUT_TT_ONLY_PRECIS;
    // The regular face draws the user's prefix, pattern and folders, in the system's code page:
    // on a Japanese, Chinese or Korean Windows the mapper must pick a face with those
    // characters. The bold one draws only the program's own English captions.
    BYTE charset = bold ? ANSI_CHARSET : DEFAULT_CHARSET;
    return OwnedFont(CreateFontA(height != 0 ? height : UiFontHeight(dpi), charWidth, 0, 0,
                                 bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                                 precision, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 DEFAULT_PITCH | FF_SWISS, face));
}

// The scalable form of "MS Sans Serif": every Windows has it, and GDI draws its bold heavier.
// The fallback serves only Wine, which lacks that face and whose Tahoma Bold has the strokes of
// its Tahoma: GDI's own TrueType sans-serif, whose bold is bold.
const char* FaceForDpi(UINT dpi) {
    if (dpi == USER_DEFAULT_SCREEN_DPI) {
        return "MS Sans Serif";
    }
    return IsTrueTypeInstalled("Microsoft Sans Serif") ? "Microsoft Sans Serif" : "";
}

// The layout was drawn for the widths of "MS Sans Serif": this sample is 214 pixels wide in it
// at 8.25 points and 96 DPI, and its lines are 13 pixels high.
constexpr char kWidthSample[] = "The quick brown fox jumps over the lazy dog.";
constexpr int kWidthSampleAt96 = 214;
constexpr int kLineHeightAt96 = 13;

struct FontWidths {
    int sample;
    int average;
    int lineHeight;
};

FontWidths WidthsOf(HFONT font) {
    FontWidths widths = {0, 0, 0};
    OwnedDc dc(CreateCompatibleDC(nullptr));
    if (!dc) {
        return widths;
    }
    SelectedObject selected(dc.Get(), font);
    SIZE size = {};
    TEXTMETRICA metrics = {};
    if (selected && GetTextExtentPoint32A(dc.Get(), kWidthSample, sizeof kWidthSample - 1, &size) &&
        GetTextMetricsA(dc.Get(), &metrics)) {
        widths = {size.cx, metrics.tmAveCharWidth, metrics.tmHeight};
    }
    return widths;
}

// The regular face, made as small and narrowed as little as it takes to set text as high and as
// wide as "MS Sans Serif" does, so that every text still fits its control: the face asked for
// may be missing, and the system's fallback is often larger.
OwnedFont CreateFittedFace(const char* face, UINT dpi) {
    const int targetWidth =
        MulDiv(kWidthSampleAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI);
    const int targetHeight =
        (kLineHeightAt96 * static_cast<int>(dpi) + USER_DEFAULT_SCREEN_DPI - 1) /
        USER_DEFAULT_SCREEN_DPI;
    int height = UiFontHeight(dpi);
    OwnedFont font = CreateFace(face, dpi, false);
    FontWidths widths = WidthsOf(font.Get());
    while (font && widths.lineHeight > targetHeight && height < -1) {
        font = CreateFace(face, dpi, false, 0, ++height);
        widths = WidthsOf(font.Get());
    }
    for (int charWidth = widths.average - 1; font && widths.sample > targetWidth && charWidth > 0;
         --charWidth) {
        font = CreateFace(face, dpi, false, charWidth, height);
        widths = WidthsOf(font.Get());
    }
    return font;
}

}  // namespace

UINT ScreenDpi() {
    OwnedScreenDc screen(GetDC(nullptr));
    int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

UINT WindowDpi(HWND window) {
    auto getDpiForWindow = LateBound().getDpiForWindow;
    UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
    return dpi != 0 ? dpi : ScreenDpi();
}

SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, UINT dpi) {
    auto adjustForDpi = LateBound().adjustWindowRectExForDpi;
    RECT rect = {0, 0, clientWidth, clientHeight};
    if (adjustForDpi == nullptr || !adjustForDpi(&rect, style, FALSE, exStyle, dpi)) {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

int SystemMetricForDpi(int index, UINT dpi) {
    auto metricForDpi = LateBound().getSystemMetricsForDpi;
    if (metricForDpi != nullptr) {
        return metricForDpi(index, dpi);
    }
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
}

OwnedIcon LoadIconOfSize(HINSTANCE instance, int iconId, int size) {
    return OwnedIcon(static_cast<HICON>(
        LoadImageA(instance, MAKEINTRESOURCEA(iconId), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

OwnedIcon LoadIconOfSize(HINSTANCE instance, int iconId, IconMarks marks, int size) {
    OwnedIcon plain = LoadIconOfSize(instance, iconId, size);
    if (!marks.greyed && marks.signPercent == 0) {
        return plain;
    }
    std::vector<IconPixel> pixels = PixelsOf(plain.Get(), size);
    if (pixels.empty()) {
        return plain;
    }
    if (marks.greyed) {
        Grey(pixels);
    }
    if (marks.signPercent != 0) {
        const int side = MulDiv(size, marks.signPercent, 100);
        const std::vector<IconPixel> sign =
            PixelsOf(LoadIconOfSize(instance, IDI_WARNING_SIGN, side).Get(), side);
        if (sign.empty()) {
            return plain;
        }
        MarkCorner(pixels, size, sign, side);
    }
    OwnedIcon drawn = IconOf(pixels, size);
    return drawn ? std::move(drawn) : std::move(plain);
}

void MoveToTwips(HWND window, const TwipsRect& twips, UINT dpi) {
    MoveWindow(window, TwipsToPixels(twips.x, dpi), TwipsToPixels(twips.y, dpi),
               TwipsToPixels(twips.width, dpi), TwipsToPixels(twips.height, dpi), TRUE);
}

OwnedFont CreateUiFont(UINT dpi, bool bold) {
    // The bold texts are short captions with room to spare.
    if (bold) {
        return CreateFace(FaceForDpi(dpi), dpi, bold);
    }
    return CreateFittedFace(FaceForDpi(dpi), dpi);
}

}  // namespace wrax
