#include "tray_icon.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "texts.h"

namespace wrax {

namespace {

// The full record, Vista's, which every Windows the program runs on reads: 508 bytes in the
// 32-bit build. Its tip holds what the texts are fitted to.
static_assert(sizeof(void*) != 4 || sizeof(NOTIFYICONDATAA) == 508);
static_assert(sizeof(NOTIFYICONDATAA{}.szTip) == kIconTipLength + 1);
static_assert(NIM_ADD == 0 && NIM_MODIFY == 1 && NIM_DELETE == 2 && NIM_SETVERSION == 4);
static_assert(NIN_SELECT == WM_USER && NIN_KEYSELECT == WM_USER + 1 && NIF_SHOWTIP == 0x80);

// What the icon shows. Under version 4 the shell leaves the tip out unless asked for it.
constexpr UINT kShownParts = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP;

using Kind = TrayIcon::Request::Kind;

// What each event of each version asks for. Under version 4 the shell still tells the released
// buttons, each followed by what it means: only the meaning is acted on, so nothing is done twice.
struct EventMeaning {
    UINT version;
    UINT event;
    Kind kind;
};
// clang-format off
constexpr EventMeaning kMeanings[] = {
    // version             event           kind
    {NOTIFYICON_VERSION_4, NIN_SELECT,     Kind::Select},  // a click
    {NOTIFYICON_VERSION_4, NIN_KEYSELECT,  Kind::Select},  // Space, or Enter, which sends it twice
    {NOTIFYICON_VERSION_4, WM_CONTEXTMENU, Kind::Menu},    // a right click, Shift+F10, the menu key
    {0,                    WM_LBUTTONUP,   Kind::Select},
    {0,                    WM_RBUTTONUP,   Kind::Menu},
};
// clang-format on

// A command's menu id is its value; 0, which TrackPopupMenu returns for none, is None's. The
// items of a submenu take the ids from kFirstListedId on, in their order.
constexpr UINT kFirstListedId = 0x100;

struct MenuItem {
    IconCommand command;
    const char* text;
    // Left out of the menu while the flag is false; nullptr: always there.
    bool IconMenu::*shownWhen;
    // A check mark while the flag is true; nullptr: none.
    bool IconMenu::*checkedWhen;
    // A submenu of these items, left out while there are none; nullptr: a plain item.
    std::vector<std::string> IconMenu::*listed;
    bool separatorBefore;
};

// The default first, what opens the demos next, toggles next, Exit last, as the shell's own
// menus have them.
// clang-format off
constexpr MenuItem kMenu[] = {
    // command                        text                   shownWhen             checkedWhen                    listed                   separatorBefore
    {IconCommand::Show,             "&Show Wrax",          nullptr,              nullptr,                       nullptr,                 false},
    {IconCommand::OpenDemos,        "&Open demos folder",  &IconMenu::openDemos, nullptr,                       nullptr,                 false},
    {IconCommand::RecentDemo,       "&Recent demos",       nullptr,              nullptr,                       &IconMenu::recentDemos, false},
    {IconCommand::StartWithWindows, "Start with &Windows", nullptr,              &IconMenu::startsWithWindows, nullptr,                 true},
    {IconCommand::Exit,             "E&xit",               nullptr,              nullptr,                       nullptr,                 true},
};
// clang-format on

UINT IdOf(IconCommand command) {
    return static_cast<UINT>(command);
}

// The item's place in the menu: itself, or a submenu of its items. False when the system failed.
bool AppendItem(HMENU menu, const MenuItem& item, const IconMenu& offered) {
    if (item.listed == nullptr) {
        UINT flags = MF_STRING;
        if (item.checkedWhen != nullptr && offered.*item.checkedWhen) {
            flags |= MF_CHECKED;
        }
        return AppendMenuA(menu, flags, IdOf(item.command), item.text);
    }
    OwnedMenu submenu(CreatePopupMenu());
    if (!submenu) {
        return false;
    }
    UINT id = kFirstListedId;
    for (const std::string& text : offered.*item.listed) {
        if (!AppendMenuA(submenu.Get(), MF_STRING, id++, text.c_str())) {
            return false;
        }
    }
    // The menu owns the submenu once it holds it.
    if (!AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu.Get()), item.text)) {
        return false;
    }
    submenu.Release();
    return true;
}

}  // namespace

TrayIcon::Request TrayIcon::Read(UINT version, WPARAM wParam, LPARAM lParam, POINT cursor) {
    // Version 4's place is signed: on a screen left of or above the primary one it is negative.
    const POINT at = version == NOTIFYICON_VERSION_4
                         ? POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)}
                         : cursor;
    for (const EventMeaning& meaning : kMeanings) {
        if (meaning.version == version && meaning.event == LOWORD(lParam)) {
            return {meaning.kind, at};
        }
    }
    return {Kind::None, {}};
}

TrayIcon::Request TrayIcon::Read(WPARAM wParam, LPARAM lParam) const {
    POINT cursor = {};
    if (version_ != NOTIFYICON_VERSION_4 && !GetCursorPos(&cursor)) {
        cursor = {};
    }
    return Read(version_, wParam, lParam, cursor);
}

void TrayIcon::SetLook(HICON icon, const std::string& tip) {
    char shownTip[sizeof data_.szTip] = {};
    std::memcpy(shownTip, tip.data(), std::min(tip.size(), kIconTipLength));
    // Every pass sets the look: only a change goes to the shell.
    if (icon == data_.hIcon && std::memcmp(shownTip, data_.szTip, sizeof shownTip) == 0) {
        return;
    }
    data_.hIcon = icon;
    std::memcpy(data_.szTip, shownTip, sizeof shownTip);
    if (shown_) {
        data_.cbSize = sizeof data_;
        data_.uFlags = NIF_ICON | NIF_TIP | NIF_SHOWTIP;
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

void TrayIcon::Add(HWND owner) {
    data_.hWnd = owner;
    data_.uID = kId;
    data_.uCallbackMessage = kCallbackMessage;
    // WM_ENDSESSION may arrive inside the call and run Remove: it must find the icon.
    shown_ = true;
    Show();
}

// The icon already there (a second Ready, or a TaskbarCreated that Explorer's restart did not
// cause) keeps its place and takes the look. The version is asked for after every add: the shell
// forgets it with the icon.
void TrayIcon::Show() {
    data_.cbSize = sizeof data_;
    data_.uFlags = kShownParts;
    if (Shell_NotifyIconA(NIM_ADD, &data_)) {
        // A new icon speaks the first form until the shell takes version 4 for it.
        version_ = 0;
    } else if (!Shell_NotifyIconA(NIM_MODIFY, &data_)) {
        // No notification area yet: TaskbarCreated tells when there is one.
        return;
    }
    // Where the shell does not take version 4 the icon goes on in the first form. The call also
    // fails when Explorer restarted in between: its TaskbarCreated, handled while this call waits
    // on the shell, has shown the icon again inside it, and the version that show got stays.
    data_.uVersion = NOTIFYICON_VERSION_4;
    if (Shell_NotifyIconA(NIM_SETVERSION, &data_)) {
        version_ = NOTIFYICON_VERSION_4;
    }
}

void TrayIcon::Remove() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    data_.cbSize = sizeof data_;
    Shell_NotifyIconA(NIM_DELETE, &data_);
}

void TrayIcon::ChangeIcon(HICON icon) {
    SetLook(icon, data_.szTip);
}

void TrayIcon::Forget() {
    shown_ = false;
}

IconChoice TrayIcon::ChooseFromMenu(HWND owner, const IconMenu& offered, POINT at) {
    const IconChoice none = {IconCommand::None, 0};
    OwnedMenu menu(CreatePopupMenu());
    if (!menu) {
        return none;
    }
    for (const MenuItem& item : kMenu) {
        if ((item.shownWhen != nullptr && !(offered.*item.shownWhen)) ||
            (item.listed != nullptr && (offered.*item.listed).empty())) {
            continue;
        }
        if ((item.separatorBefore && !AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr)) ||
            !AppendItem(menu.Get(), item, offered)) {
            return none;
        }
    }
    SetMenuDefaultItem(menu.Get(), IdOf(kMenu[0].command), FALSE);
    // Where menus drop to the left (a right-to-left system), the icon's does too.
    const UINT side = GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
    // Without the foreground the menu would stay open when the user clicks elsewhere; the
    // message after it lets the menu close at once when the user clicks the icon again.
    SetForegroundWindow(owner);
    UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | side, at.x,
                       at.y, 0, owner, nullptr));
    PostMessageA(owner, WM_NULL, 0, 0);
    for (const MenuItem& item : kMenu) {
        if (item.listed == nullptr && IdOf(item.command) == chosen) {
            return {item.command, 0};
        }
        if (item.listed != nullptr && chosen >= kFirstListedId &&
            chosen - kFirstListedId < (offered.*item.listed).size()) {
            return {item.command, chosen - kFirstListedId};
        }
    }
    return none;
}

void TrayIcon::Recreate() {
    if (shown_) {
        Show();
    }
}

}  // namespace wrax
