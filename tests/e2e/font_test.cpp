// The text the windows draw, read from the screen: at 144 DPI smoothed outlines of a scalable
// face, and bold captions with strokes visibly heavier than those of the ordinary text; in a face
// the program did not ask for, every text whole.
#include <windows.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "control_ids.h"
#include "texts.h"
#include "window_classes.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// The screen's pixels in that rectangle, a row after another.
std::vector<DWORD> ScreenPixels(int x, int y, int width, int height) {
    HDC screen = GetDC(nullptr);
    std::vector<DWORD> pixels = Pixels(screen, x, y, width, height);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The colour most pixels have: the background text is drawn on.
DWORD MostCommon(const std::vector<DWORD>& pixels) {
    std::map<DWORD, int> counts;
    for (DWORD pixel : pixels) {
        ++counts[pixel];
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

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
    const std::vector<DWORD> pixels = ScreenPixels(origin.x + x0, origin.y + y0, width, height);
    const DWORD background = MostCommon(pixels);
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
    // Read again until the text is there: on a loaded machine the screen may still show what
    // was there before the window.
    Strokes label = {};
    Strokes ready = {};
    WaitUntil([&] {
        label = StrokesIn(Control(labPrefix), 0, 0, 1, 1);
        // The middle of the button: its caption without the focus rectangle.
        ready = StrokesIn(Control(cmdReady), 0.125, 0.25, 0.875, 0.75);
        return label.smoothed > 0.2 && ready.width > label.width * 1.3;
    });
    EXPECT_GT(label.smoothed, 0.2) << "\"Prefix:\" is not drawn in a scalable face";
    EXPECT_GT(ready.width, label.width * 1.3)
        << "\"Ready To Play!\" is drawn with strokes " << ready.width
        << " pixels wide, \"Prefix:\" " << label.width;

    Click(cmdFormat);
    HWND help = WaitForOwnWindow(kHelpWindowClass, kHelpWindowCaption);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(Painted(help));
    // Its left part: text without the scroll bar or the border.
    Strokes helpText = {};
    WaitUntil([&] {
        helpText = StrokesIn(GetDlgItem(help, txtHelp), 0.05, 0.05, 0.6, 0.95);
        return helpText.smoothed > 0.2;
    });
    EXPECT_GT(helpText.smoothed, 0.2) << "the help text is not drawn in a scalable face";
}

// Without Wine's own MS Sans Serif and Tahoma the system's sans-serif stands in, wider and with
// higher lines, as in a fresh Wine prefix without Wine's fonts: their files are moved out of
// the system's font folder while the test runs.
class FallbackFace : public Font {
  protected:
    void SetUp() override {
        Font::SetUp();
        char windows[MAX_PATH] = {};
        ASSERT_NE(GetWindowsDirectoryA(windows, MAX_PATH), 0u);
        fonts_ = std::string(windows) + "\\Fonts\\";
        temp_.MakeFolder("fonts");
        for (const char* pattern : {"ss*.fon", "ms_sans_serif.ttf", "tahoma*.ttf"}) {
            WIN32_FIND_DATAA found = {};
            HANDLE search = FindFirstFileA((fonts_ + pattern).c_str(), &found);
            for (bool more = search != INVALID_HANDLE_VALUE; more;
                 more = FindNextFileA(search, &found) != FALSE) {
                if (MoveFileA((fonts_ + found.cFileName).c_str(),
                              Path("fonts\\" + std::string(found.cFileName)).c_str())) {
                    moved_.push_back(found.cFileName);
                }
            }
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
            }
        }
    }
    void TearDown() override {
        Font::TearDown();
        for (const std::string& name : moved_) {
            EXPECT_TRUE(MoveFileA(Path("fonts\\" + name).c_str(), (fonts_ + name).c_str())) << name;
        }
    }

  private:
    std::string fonts_;
    std::vector<std::string> moved_;
};

// True when ink of the text reaches the last `margin` columns (or, with `bottom`, rows) of the
// control's client area: the text runs past its edge.
bool InkAtTheEdge(HWND control, int margin, bool bottom) {
    RECT client = {};
    GetClientRect(control, &client);
    POINT origin = {};
    ClientToScreen(control, &origin);
    const std::vector<DWORD> pixels = ScreenPixels(origin.x, origin.y, client.right, client.bottom);
    const DWORD background = MostCommon(pixels);
    for (int y = 1; y < client.bottom - 1; ++y) {
        for (int x = 1; x < client.right - 1; ++x) {
            const bool edge =
                bottom ? y >= client.bottom - 1 - margin : x >= client.right - 1 - margin;
            if (edge && pixels[y * client.right + x] != background) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(FallbackFace, CutsNoText) {
    for (DWORD dpi : {96, 144}) {
        SCOPED_TRACE(dpi);
        ASSERT_TRUE(Start(dpi));
        ASSERT_TRUE(Painted(main_));
        // Waited for, as the screen may still show what was there before the window: cut text
        // stays cut.
        for (int id : {labPrefix, labFormat, txtPrefix, txtFormat}) {
            EXPECT_TRUE(WaitUntil([&] { return !InkAtTheEdge(Control(id), 1, false); }))
                << "control " << id << " is cut";
        }
        EXPECT_TRUE(WaitUntil([&] { return !InkAtTheEdge(Control(labInstructions), 2, true); }))
            << "the instructions run past their last line";

        // Each range of the help stays on one line: "(1 - 31)" is never broken.
        Click(cmdFormat);
        HWND help = WaitForOwnWindow(kHelpWindowClass, kHelpWindowCaption);
        ASSERT_NE(help, nullptr);
        HWND text = GetDlgItem(help, txtHelp);
        const std::string shown = TextOf(text);
        ASSERT_EQ(shown, FormatHelpText());
        for (size_t open = shown.find('('); open != std::string::npos;
             open = shown.find('(', open + 1)) {
            const size_t close = shown.find(')', open);
            EXPECT_EQ(SendTo(text, EM_LINEFROMCHAR, open, 0),
                      SendTo(text, EM_LINEFROMCHAR, close, 0))
                << shown.substr(open, close - open + 1) << " is broken";
        }
        ASSERT_TRUE(Close());
    }
}

}  // namespace
}  // namespace wrax::e2e
