// What the icon's callback messages ask for, in the first form and under version 4. The message
// layouts are Microsoft's (NOTIFYICONDATA's uVersion); Wine's notification area builds the same
// (wine-mirror/wine programs/explorer/systray.c notify_owner).
#include "tray_icon.h"

#include <gtest/gtest.h>

namespace wrax {
namespace {

using Kind = TrayIcon::Request::Kind;

constexpr UINT kFirstForm = 0;
constexpr UINT kVersion4 = 4;
// Where the mouse is when a message of the first form comes.
constexpr POINT kCursor = {640, 512};

TEST(TrayIcon, ReadsWhatEachMessageAsksForUnderTheVersionInForce) {
    struct Case {
        const char* what;
        UINT version;
        WPARAM wParam;
        LPARAM lParam;
        Kind kind;
        POINT at;  // for Menu only
    };
    // Under version 4 lParam holds the event in its low word and the id, 1, in its high word;
    // wParam the place, x in its low word and y in its high word, each a signed 16-bit number,
    // written out here in hex. In the first form wParam is the id and lParam the mouse message.
    constexpr WPARAM kOnPrimary = 0x03F204F6;      // x 1270, y 1010
    constexpr WPARAM kOnLeftScreen = 0x03F2FED4;   // x -300, y 1010
    constexpr WPARAM kOnScreenAbove = 0xFFD800C8;  // x 200, y -40
    // clang-format off
    const Case cases[] = {
        {"a click",                           kVersion4, kOnPrimary,     MAKELPARAM(NIN_SELECT, 1),       Kind::Select, {}},
        {"Space, or Enter, on the icon",      kVersion4, kOnPrimary,     MAKELPARAM(NIN_KEYSELECT, 1),    Kind::Select, {}},
        {"a right click",                     kVersion4, kOnPrimary,     MAKELPARAM(WM_CONTEXTMENU, 1),   Kind::Menu,   {1270, 1010}},
        {"Shift+F10, taskbar on a screen left of the primary one",
                                              kVersion4, kOnLeftScreen,  MAKELPARAM(WM_CONTEXTMENU, 1),   Kind::Menu,   {-300, 1010}},
        {"the menu key, taskbar at the top of a screen above the primary one",
                                              kVersion4, kOnScreenAbove, MAKELPARAM(WM_CONTEXTMENU, 1),   Kind::Menu,   {200, -40}},
        {"the left release before NIN_SELECT",
                                              kVersion4, kOnPrimary,     MAKELPARAM(WM_LBUTTONUP, 1),     Kind::None,   {}},
        {"the right release before WM_CONTEXTMENU",
                                              kVersion4, kOnPrimary,     MAKELPARAM(WM_RBUTTONUP, 1),     Kind::None,   {}},
        {"a move over the icon",              kVersion4, kOnPrimary,     MAKELPARAM(WM_MOUSEMOVE, 1),     Kind::None,   {}},
        {"a left double click",               kVersion4, kOnPrimary,     MAKELPARAM(WM_LBUTTONDBLCLK, 1), Kind::None,   {}},
        {"first form: a left release",        kFirstForm, 1,             WM_LBUTTONUP,                    Kind::Select, {}},
        {"first form: a right release, at the mouse",
                                              kFirstForm, 1,             WM_RBUTTONUP,                    Kind::Menu,   kCursor},
        {"first form: a left press",          kFirstForm, 1,             WM_LBUTTONDOWN,                  Kind::None,   {}},
        {"first form: a move over the icon",  kFirstForm, 1,             WM_MOUSEMOVE,                    Kind::None,   {}},
        {"first form: a right double click",  kFirstForm, 1,             WM_RBUTTONDBLCLK,                Kind::None,   {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TrayIcon::Request request = TrayIcon::Read(c.version, c.wParam, c.lParam, kCursor);
        EXPECT_EQ(request.kind, c.kind);
        if (c.kind == Kind::Menu) {
            EXPECT_EQ(request.at.x, c.at.x);
            EXPECT_EQ(request.at.y, c.at.y);
        }
    }
}

}  // namespace
}  // namespace wrax
