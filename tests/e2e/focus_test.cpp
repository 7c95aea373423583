// Where the keyboard focus goes: Tab order, the control that had it when the user comes back
// from another program, and Ready after a restore and after the help window.
#include "control_ids.h"
#include "window_classes.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

class Focus : public WraxApp {
  protected:
    HWND Focused() const {
        GUITHREADINFO gui = {};
        gui.cbSize = sizeof gui;
        return GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &gui) ? gui.hwndFocus
                                                                                : nullptr;
    }
    bool WaitForFocus(int id) const {
        return WaitUntil([&] { return Focused() == Control(id); });
    }
    // Keys go to the foreground window: the program's, once it has been brought there.
    bool WaitForKeys() const {
        return WaitUntil([&] { return GetForegroundWindow() == main_; });
    }
    // A key pressed and released on the keyboard, as the user does.
    static void Press(WORD key) {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_KEYBOARD;
        input[0].ki.wVk = input[1].ki.wVk = key;
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
    // A left click in the middle of the control, as the user does.
    void ClickOn(int id) const {
        RECT rect;
        GetWindowRect(Control(id), &rect);
        SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
    }
};

TEST_F(Focus, TabMovesThroughTheControlsInOrder) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForFocus(cmdReady));
    ASSERT_TRUE(WaitForKeys());
    for (int id : {cmdAbout, txtPrefix, txtFormat, cmdFormat, txtQuake2, cmdQuake2, txtQuake3,
                   cmdQuake3, cmdReady}) {
        Press(VK_TAB);
        EXPECT_TRUE(WaitForFocus(id))
            << "expected control " << id << ", focus on " << GetDlgCtrlID(Focused());
    }
}

TEST_F(Focus, WhereItWasAfterAnotherProgramButReadyAfterARestoreOrHelp) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForFocus(cmdReady));
    ASSERT_TRUE(WaitForKeys());
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_TRUE(WaitForFocus(txtPrefix));

    // Another program takes the foreground, then the user comes back: the focus stays.
    HWND other = CreateWindowExA(0, "STATIC", "another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(other);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == other; }));
    ClickOn(labInstructions);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_; }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(Focused(), Control(txtPrefix)) << "focus on " << GetDlgCtrlID(Focused());
    DestroyWindow(other);

    // Restored from the notification area: Ready, though Enter in a name box ran Ready and
    // the box still had the focus when the window was hidden.
    ClickOn(txtFormat);
    ASSERT_TRUE(WaitForFocus(txtFormat));
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
    IconEvent(WM_LBUTTONUP);
    ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
    EXPECT_TRUE(WaitForFocus(cmdReady)) << "focus on " << GetDlgCtrlID(Focused());

    // Back from the help window, which the "?" button opened: Ready, not the "?" button.
    ClickOn(cmdFormat);
    HWND help = WaitForOwnWindow(kHelpWindowClass, kHelpWindowCaption);
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == help; }));
    PostMessageA(help, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_; }));
    EXPECT_TRUE(WaitForFocus(cmdReady)) << "focus on " << GetDlgCtrlID(Focused());
}

}  // namespace
}  // namespace wrax::e2e
