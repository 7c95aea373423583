// The end of the log-on session arriving while "Ready To Play!" adds the icon: Wine's
// Shell_NotifyIcon sends WM_COPYDATA to the first "Shell_TrayWnd" window, so a stand-in tray of
// the test's own, above Wine's, ends the session from inside that call.
#include <windows.h>

#include <shellapi.h>

#include <set>

#include "control_ids.h"
#include "tray_icon.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

struct StandInTray {
    HWND wrax = nullptr;
    std::set<UINT> icons;
    LRESULT queryAnswer = 0;
};

StandInTray* tray = nullptr;

LRESULT CALLBACK TrayProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == NIM_DELETE) {
        tray->icons.erase(TrayIcon::kId);
    } else if (data->dwData == NIM_ADD) {
        tray->icons.insert(TrayIcon::kId);
        tray->queryAnswer = SendTo(tray->wrax, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendTo(tray->wrax, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    }
    return TRUE;
}

using LogOff = WraxApp;

TEST_F(LogOff, DuringReadyLeavesIdleScriptsAndNoIcon) {
    ASSERT_TRUE(Start());
    StandInTray standIn;
    standIn.wrax = main_;
    tray = &standIn;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = TrayProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "Shell_TrayWnd";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shell_TrayWnd", nullptr, WS_POPUP, 0, 0,
                        1, 1, nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(FindWindowExA(nullptr, nullptr, "Shell_TrayWnd", nullptr), window)
        << "Wine's own tray comes first";

    Click(cmdReady);
    // The tray's part runs on this thread: handle what is sent until the program ends.
    ULONGLONG end = GetTickCount64() + kStartTimeoutMs;
    while (Running() && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(1, &process_.hProcess, FALSE, 100, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
    }
    EXPECT_FALSE(Running()) << "the program did not end";
    EXPECT_TRUE(standIn.icons.empty()) << "an icon was left behind";
    EXPECT_EQ(standIn.queryAnswer, TRUE);
    for (const GameSetup& game : Games()) {
        EXPECT_EQ(StartScript(game), IdleScriptFile(game.game.id)) << game.game.id;
    }
    DestroyWindow(window);
    UnregisterClassA("Shell_TrayWnd", windowClass.hInstance);
    tray = nullptr;
}

}  // namespace
}  // namespace wrax::e2e
