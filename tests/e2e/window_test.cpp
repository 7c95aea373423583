// The main window's size, place and controls, at the usual and at a scaled display.
#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "control_ids.h"
#include "fixed_texts.h"
#include "window_classes.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// A control's place in twips: its container's offset within the window's client area, then
// its own left, top, width and height within the container.
struct Place {
    // Control id, looked up among the main window's descendants by Control.
    int id;
    // Expected window class, compared with ClassOf.
    const char* className;
    // Offset of the group box holding the control, added to left and top; zero for the group boxes
    // themselves.
    int containerLeft, containerTop;
    // Offset and size inside the container, each converted to pixels on its own, so rounding
    // happens per term.
    int left, top, width, height;
};

// Added to the left and top of every control inside the setup box.
constexpr int kSetupFrame = 120;  // fraSetup sits at 120,120
// The info box's own left and top, also used as the container offset of the controls inside it.
constexpr int kInfoLeft = 3165, kInfoTop = 120;

// Example at 96 dpi: txtPrefix's left is px(120 + 735) = 57 and its top is px(120 + 360) = 32. Its
// right is 57 + px(2055) = 57 + 137 = 194, not px(120 + 735 + 2055).
const Place kPlaces[] = {
    {fraSetup, "Button", 0, 0, 120, 120, 2925, 2415},
    {labPrefix, "Static", kSetupFrame, kSetupFrame, 120, 390, 615, 255},
    {txtPrefix, "Edit", kSetupFrame, kSetupFrame, 735, 360, 2055, 285},
    {labFormat, "Static", kSetupFrame, kSetupFrame, 120, 735, 615, 255},
    {txtFormat, "Edit", kSetupFrame, kSetupFrame, 735, 705, 1575, 285},
    {cmdFormat, "Button", kSetupFrame, kSetupFrame, 2415, 705, 375, 285},
    {imgQuake2, "Static", kSetupFrame, kSetupFrame, 120, 1200, 480, 480},
    {txtQuake2, "Edit", kSetupFrame, kSetupFrame, 735, 1305, 1575, 285},
    {cmdQuake2, "Button", kSetupFrame, kSetupFrame, 2415, 1305, 375, 285},
    {imgQuake3, "Static", kSetupFrame, kSetupFrame, 120, 1800, 480, 480},
    {txtQuake3, "Edit", kSetupFrame, kSetupFrame, 735, 1905, 1575, 285},
    {cmdQuake3, "Button", kSetupFrame, kSetupFrame, 2415, 1905, 375, 285},
    {fraInfo, "Button", 0, 0, kInfoLeft, kInfoTop, 3735, 2415},
    {labInstructions, "Static", kInfoLeft, kInfoTop, 120, 315, 3585, 1455},
    {cmdReady, "Button", kInfoLeft, kInfoTop, 120, 1920, 2295, 375},
    {cmdAbout, "Button", kInfoLeft, kInfoTop, 2520, 1920, 1095, 375},
};

// Fixture for the main window tests; WraxApp launches the program and closes it in TearDown.
class MainWindow : public WraxApp {
  protected:
    // Client area, centring and every control's rectangle at this many dots per inch.
    void CheckGeometry(int dpi) {
        // MulDiv rounds to the nearest pixel with 1440 twips to the inch, so px(120) is 8 at 96
        // dpi and 12 at 144.
        auto px = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
        RECT client = {};
        GetClientRect(main_, &client);
        // The client rectangle starts at 0,0, so right and bottom are its width and height.
        EXPECT_EQ(client.right, px(7005));
        EXPECT_EQ(client.bottom, px(2640));

        RECT outer = {};
        GetWindowRect(main_, &outer);
        // The tolerance of 1 covers halving an odd difference between the screen size and the
        // window size.
        EXPECT_NEAR(outer.left, (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2,
                    1);
        EXPECT_NEAR(outer.top, (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2, 1);

        for (const Place& place : kPlaces) {
            // A missing control stops this pass, since the checks below would read a null handle.
            HWND control = Control(place.id);
            ASSERT_NE(control, nullptr) << "control " << place.id;
            EXPECT_EQ(ClassOf(control), place.className) << place.id;
            // The control's outer rectangle in the main window's client coordinates, the same
            // frame the table uses.
            RECT rect = RectIn(control, main_);
            int left = px(place.containerLeft + place.left);
            int top = px(place.containerTop + place.top);
            EXPECT_EQ(rect.left, left) << place.id;
            EXPECT_EQ(rect.top, top) << place.id;
            EXPECT_EQ(rect.right, left + px(place.width)) << place.id;
            EXPECT_EQ(rect.bottom, top + px(place.height)) << place.id;
        }
    }
};

// Guards against the window showing first at a default place and then moving: the watcher would
// record that first position.
TEST_F(MainWindow, IsNeverSeenAnywhereButItsPlace) {
    // Looked at without pause from before the start until it is shown, a few starts over: each
    // look that finds it visible finds it where it ends up.
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        // Atomic so the watcher's loop sees the stop written by this thread.
        std::atomic<bool> watching{true};
        std::vector<RECT> seen;
        // seen is written only by the watcher and read only after join, which orders its writes
        // before the reads.
        std::thread watcher([&] {
            while (watching) {
                HWND window = FindWindowA(kMainWindowClass, nullptr);
                RECT rect = {};
                if (window != nullptr && IsWindowVisible(window) && GetWindowRect(window, &rect)) {
                    seen.push_back(rect);
                }
            }
        });
        // The result is kept and asserted only after join, because an ASSERT returning with a
        // joinable std::thread would end the process.
        const bool started = Start();
        watching = false;
        watcher.join();
        ASSERT_TRUE(started);
        RECT place = {};
        GetWindowRect(main_, &place);
        for (const RECT& rect : seen) {
            EXPECT_TRUE(EqualRect(&rect, &place))
                << "seen at " << rect.left << "," << rect.top << ", its place is " << place.left
                << "," << place.top;
        }
        // Closed every round so the next Start launches a fresh copy rather than reaching the old
        // one.
        ASSERT_TRUE(Close());
    }
}

TEST_F(MainWindow, OpensCentredWithItsControlsInPlaceAndReadyFocused) {
    ASSERT_TRUE(Start());
    CheckGeometry(96);

    EXPECT_EQ(TextOf(main_), "Wrax");
    LONG style = GetWindowLongA(main_, GWL_STYLE);
    // The title bar must be present, while the minimise and maximise boxes must both be absent.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);

    const std::pair<int, std::string> texts[] = {
        {fraSetup, "Setup"},
        {labPrefix, "Prefix:"},
        {txtPrefix, ""},
        {labFormat, "Format:"},
        {txtFormat, "ddmmmyy-hhnnss"},
        {cmdFormat, "?"},
        {txtQuake2, Path("q2")},
        {cmdQuake2, "..."},
        {txtQuake3, Path("q3")},
        {cmdQuake3, "..."},
        {fraInfo, "Info"},
        {labInstructions, testing::JoinedByCrLf(testing::kInstructionLines)},
        {cmdReady, "Ready To Play!"},
        {cmdAbout, "About Wrax"},
    };
    for (const auto& [id, text] : texts) {
        EXPECT_EQ(Text(id), text) << "control " << id;
    }
    // Pinned here as well, so a slip in the shared text data shows.
    EXPECT_NE(
        Text(labInstructions).find("(3) Bind your start record key to \"exec wrax1.cfg\".\r\n"),
        std::string::npos);

    // The folders change only through the browser.
    for (int id : {txtPrefix, txtFormat, txtQuake2, txtQuake3}) {
        // Exactly the two folder boxes are read-only; the prefix and format boxes accept typing.
        bool readOnly = (GetWindowLongA(Control(id), GWL_STYLE) & ES_READONLY) != 0;
        EXPECT_EQ(readOnly, id == txtQuake2 || id == txtQuake3) << "control " << id;
    }
    for (int id : {fraSetup, fraInfo}) {
        // BS_TYPEMASK isolates the button type from the other style bits.
        EXPECT_EQ(GetWindowLongA(Control(id), GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
    }

    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    // Polled because focus may settle only after the window shows; focus belongs to a thread, so
    // the program's GUI thread is asked.
    EXPECT_TRUE(WaitUntil([&] {
        return GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &gui) &&
               gui.hwndFocus == Control(cmdReady);
    })) << "focus is on control "
        << GetDlgCtrlID(gui.hwndFocus);

    // Every tooltip word for word; the name boxes' add the next demo name, the folder boxes' the
    // full path.
    const std::string next = "\r\nNext demo name: " + DemoNameIn(StartScript(Games()[0]));
    const std::map<int, std::string> secondLines = {{txtPrefix, next},
                                                    {txtFormat, next},
                                                    {txtQuake2, "\r\n" + Path("q2")},
                                                    {txtQuake3, "\r\n" + Path("q3")}};
    for (const testing::FixedTooltip& tip : testing::kTooltips) {
        auto second = secondLines.find(tip.control);
        // Tooltips without an entry in secondLines must equal the fixed text alone.
        EXPECT_EQ(ToolTipOf(Control(tip.control)),
                  tip.text + (second != secondLines.end() ? second->second : ""));
    }
}

TEST_F(MainWindow, ScaledDisplayMakesWindowAndControlsLarger) {
    // Start sets the display's scale to 144 before launching, and TearDown puts it back to 96.
    ASSERT_TRUE(Start(144));
    CheckGeometry(144);
}

}  // namespace
}  // namespace wrax::e2e
