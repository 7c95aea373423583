// The notification-area icon: one at most; a released left button on it brings the window back,
// a released right one offers a menu that shows the window or ends the program.
#include <algorithm>
#include <functional>
#include <thread>

#include "control_ids.h"
#include "tray_icon.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// Without a system tray on the X display, Wine shows the icons as children of a window of its
// own; clicking one of them sends the owner its real callback.
std::vector<HWND> TrayIconWindows() {
    HWND tray = FindWindowA(nullptr, "Wine System Tray");
    return tray != nullptr ? ChildrenOf(tray) : std::vector<HWND>{};
}

class TrayIcon : public WraxApp {
  protected:
    bool MenuShown() const {
        for (HWND menu : OwnWindows("#32768")) {
            if (IsWindowVisible(menu)) {
                return true;
            }
        }
        return false;
    }
    // The icon clicked with the right button, then `key` pressed in its menu: an item's access
    // key or Escape. True once the menu has closed.
    bool ChooseInMenu(WORD key) const {
        // Sent from a thread of its own: the program does not return from the click until the
        // menu is closed.
        std::thread click([this] { IconEvent(WM_RBUTTONUP); });
        HWND menu = WaitForOwnWindow("#32768");
        EXPECT_NE(menu, nullptr) << "no menu";
        PostMessageA(menu, WM_KEYDOWN, key, 1);
        PostMessageA(menu, WM_KEYUP, key, 0xC0000001);
        click.join();
        return WaitUntil([&] { return !MenuShown(); });
    }
};

// What a restarted Explorer does: it has forgotten every icon, and tells every top-level window.
void RestartExplorer(HWND owner) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = owner;
    icon.uID = wrax::TrayIcon::kId;
    Shell_NotifyIconA(NIM_DELETE, &icon);
    SendNotifyMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

TEST_F(TrayIcon, ReadyKeepsOneIconAndClickingItRestoresTheWindow) {
    const std::vector<HWND> others = TrayIconWindows();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IconShown()) << "no icon after startup";

    // The second click reaches the hidden window.
    Click(cmdReady);
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_TRUE(IconShown());
    std::vector<HWND> ours;
    for (HWND icon : TrayIconWindows()) {
        if (std::find(others.begin(), others.end(), icon) == others.end()) {
            ours.push_back(icon);
        }
    }
    ASSERT_EQ(ours.size(), 1u) << "icons in the notification area";

    PostMessageA(ours[0], WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageA(ours[0], WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }));
    EXPECT_EQ(TrayIconWindows().size(), others.size());
}

TEST_F(TrayIcon, OnlyAReleasedLeftButtonOnTheIconRestores) {
    struct Event {
        const char* what;
        UINT mouseMessage;
        bool restores;
    };
    const Event events[] = {
        {"move", WM_MOUSEMOVE, false},
        {"left press", WM_LBUTTONDOWN, false},
        {"left double click", WM_LBUTTONDBLCLK, false},
        {"right press", WM_RBUTTONDOWN, false},
        {"left release", WM_LBUTTONUP, true},
        {"right double click", WM_RBUTTONDBLCLK, false},
    };
    ASSERT_TRUE(Start());
    for (const Event& event : events) {
        SCOPED_TRACE(event.what);
        if (MainVisible()) {
            Click(cmdReady);
            ASSERT_TRUE(WaitUntil([&] { return !MainVisible() && IconShown(); }));
        }
        IconEvent(event.mouseMessage);
        if (event.restores) {
            EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }));
        } else {
            ASSERT_TRUE(CaughtUp());
            EXPECT_FALSE(MainVisible());
            EXPECT_TRUE(IconShown());
        }
    }
}

TEST_F(TrayIcon, RightClickOffersShowAndExitOrNothingWhenDismissed) {
    ASSERT_TRUE(Start());
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible() && IconShown(); }));

    // Escape closes the menu and nothing else happens.
    ASSERT_TRUE(ChooseInMenu(VK_ESCAPE));
    ASSERT_TRUE(CaughtUp());
    EXPECT_FALSE(MainVisible());
    EXPECT_TRUE(IconShown());

    ASSERT_TRUE(ChooseInMenu('S'));
    EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); })) << "Show Wrax";

    // Exit ends the program as the close button does: settings saved, start scripts idle.
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible() && IconShown(); }));
    Type(txtPrefix, "menu_");
    ChooseInMenu('X');
    ASSERT_TRUE(WaitForExit()) << "Exit did not end the program";
    EXPECT_NE(Read("wrax.ini").find("\r\nNamePrefix=menu_\r\n"), std::string::npos);
    for (const GameSetup& game : Games()) {
        EXPECT_EQ(StartScript(game), IdleScriptFile(game.game.id)) << game.game.id;
    }
}

TEST_F(TrayIcon, MouseMovesOverTheWindowNeverTouchTheIcon) {
    // An icon whose events came in as mouse moves, the button message in x (in pixels or in
    // twips), would react to these.
    const WORD xs[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONUP * 15, WM_RBUTTONUP * 15};
    ASSERT_TRUE(Start());
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        if (hidden) {
            Click(cmdReady);
            ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
        }
        for (WORD x : xs) {
            SendTo(main_, WM_MOUSEMOVE, 0, MAKELPARAM(x, 0));
        }
        ASSERT_TRUE(CaughtUp());
        EXPECT_EQ(MainVisible(), !hidden);
        EXPECT_TRUE(IconShown());
    }
}

TEST_F(TrayIcon, AfterExplorerRestartsTheIconComesBackOnlyForAHiddenWindow) {
    struct State {
        const char* what;
        std::function<void()> reach;
        bool icon;
    };
    const State states[] = {
        {"just started", [] {}, false},
        {"in the tray",
         [&] {
             Click(cmdReady);
             ASSERT_TRUE(WaitUntil([&] { return !MainVisible() && IconShown(); }));
         },
         true},
        {"restored from the tray",
         [&] {
             IconEvent(WM_LBUTTONUP);
             ASSERT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }));
         },
         false},
    };
    ASSERT_TRUE(Start());
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        state.reach();
        bool visible = MainVisible();
        RestartExplorer(main_);
        if (state.icon) {
            EXPECT_TRUE(WaitUntil([&] { return IconShown(); })) << "the icon did not come back";
        } else {
            ASSERT_TRUE(CaughtUp());
            EXPECT_FALSE(IconShown());
        }
        EXPECT_EQ(MainVisible(), visible);
    }
}

}  // namespace
}  // namespace wrax::e2e
