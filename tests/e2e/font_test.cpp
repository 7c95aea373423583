// The text the windows draw at 144 DPI, read from the screen: smoothed outlines of a scalable
// face, and bold captions with strokes visibly heavier than those of the ordinary text.
#include <windows.h>

#include <algorithm>
#include <map>
#include <vector>

#include "control_ids.h"
#include "window_classes.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// How a piece of text on a plain background is drawn.
struct Strokes {
    // Mean length of the horizontal runs of pixels at least half as dark as the darkest one:
    // about the width of a vertical stroke.
    double width;
    // Share of the inked pixels that are neither background nor full ink: outlines are drawn
    // smoothed, bitmap fonts never are.
    double smoothed;
};

// The strokes in the part of a window's client area given in fractions of its size.
Strokes StrokesIn(HWND window, double left, double top, double right, double bottom) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {};
    ClientToScreen(window, &origin);
    const int x0 = static_cast<int>(client.right * left);
    const int y0 = static_cast<int>(client.bottom * top);
    const int width = static_cast<int>(client.right * right) - x0;
    const int height = static_cast<int>(client.bottom * bottom) - y0;
    HDC screen = GetDC(nullptr);
    std::vector<DWORD> pixels = Pixels(screen, origin.x + x0, origin.y + y0, width, height);
    ReleaseDC(nullptr, screen);

    std::map<DWORD, int> counts;
    for (DWORD pixel : pixels) {
        ++counts[pixel];
    }
    const DWORD background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    auto darkness = [&](DWORD pixel) {
        int sum = 0;
        for (int shift : {0, 8, 16}) {
            sum += static_cast<int>((background >> shift) & 0xFF) -
                   static_cast<int>((pixel >> shift) & 0xFF);
        }
        return std::max(sum, 0);
    };
    int darkest = 0;
    for (DWORD pixel : pixels) {
        darkest = std::max(darkest, darkness(pixel));
    }

    int runs = 0;
    int runPixels = 0;
    int inked = 0;
    int grey = 0;
    for (int y = 0; y < height; ++y) {
        bool inRun = false;
        for (int x = 0; x < width; ++x) {
            const int d = darkness(pixels[y * width + x]);
            const bool dark = d * 2 >= darkest;
            runs += dark && !inRun ? 1 : 0;
            runPixels += dark ? 1 : 0;
            inRun = dark;
            inked += d * 8 > darkest ? 1 : 0;
            grey += d * 8 > darkest && d * 8 < darkest * 7 ? 1 : 0;
        }
    }
    return {runs > 0 ? static_cast<double>(runPixels) / runs : 0.0,
            inked > 0 ? static_cast<double>(grey) / inked : 0.0};
}

class Font : public WraxApp {};

TEST_F(Font, AtHighDpiTheTextIsScalableAndTheCaptionsBold) {
    ASSERT_TRUE(Start(144));
    ASSERT_TRUE(Painted(main_));
    const Strokes label = StrokesIn(Control(Label1), 0, 0, 1, 1);
    // The middle of the button: its caption without the focus rectangle.
    const Strokes ready = StrokesIn(Control(cmdReady), 0.125, 0.25, 0.875, 0.75);
    EXPECT_GT(label.smoothed, 0.2) << "\"Prefix:\" is not drawn in a scalable face";
    EXPECT_GT(ready.width, label.width * 1.3)
        << "\"Ready To Play!\" is drawn with strokes " << ready.width
        << " pixels wide, \"Prefix:\" " << label.width;

    Click(cmdFormat);
    HWND help = WaitForOwnWindow(kHelpWindowClass, kHelpWindowCaption);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(Painted(help));
    // Its left part: text without the scroll bar or the border.
    const Strokes helpText = StrokesIn(GetDlgItem(help, txtHelp), 0.05, 0.05, 0.6, 0.95);
    EXPECT_GT(helpText.smoothed, 0.2) << "the help text is not drawn in a scalable face";
}

}  // namespace
}  // namespace wrax::e2e
