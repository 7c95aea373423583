#include "tray_icon.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace wrax {

namespace {

// The shell reads only the record's first form: 88 bytes in the 32-bit build, whose last field
// is the 64-character tip.
constexpr size_t kTipLength = 64;
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAA_V1_SIZE == 88);
static_assert(NOTIFYICONDATAA_V1_SIZE == offsetof(NOTIFYICONDATAA, szTip) + kTipLength);
static_assert((NIF_MESSAGE | NIF_ICON | NIF_TIP) == 7 && NIM_ADD == 0 && NIM_DELETE == 2);

// A command's menu id is its value; 0, which TrackPopupMenu returns for none, is None's.
struct MenuItem {
    IconCommand command;
    const char* text;
    // Left out of the menu while the flag is false; nullptr: always there.
    bool IconMenu::*shownWhen;
    // A check mark while the flag is true; nullptr: none.
    bool IconMenu::*checkedWhen;
    bool separatorBefore;
};

// The default first, toggles next, Exit last, as the shell's own menus have them.
// clang-format off
constexpr MenuItem kMenu[] = {
    // command                        text                   shownWhen             checkedWhen                    separatorBefore
    {IconCommand::Show,             "&Show Wrax",          nullptr,              nullptr,                       false},
    {IconCommand::OpenDemos,        "&Open demos folder",  &IconMenu::openDemos, nullptr,                       false},
    {IconCommand::StartWithWindows, "Start with &Windows", nullptr,              &IconMenu::startsWithWindows, true},
    {IconCommand::Exit,             "E&xit",               nullptr,              nullptr,                       true},
};
// clang-format on

UINT IdOf(IconCommand command) {
    return static_cast<UINT>(command);
}

}  // namespace

void TrayIcon::SetLook(HICON icon, const std::string& tip) {
    char shownTip[kTipLength];
    std::memset(shownTip, ' ', kTipLength);
    size_t length = std::min(tip.size(), kTipLength - 1);
    std::memcpy(shownTip, tip.data(), length);
    shownTip[length] = '\0';
    // Every pass sets the look: only a change goes to the shell.
    if (icon == data_.hIcon && std::memcmp(shownTip, data_.szTip, kTipLength) == 0) {
        return;
    }
    data_.hIcon = icon;
    std::memcpy(data_.szTip, shownTip, kTipLength);
    if (shown_) {
        data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
        data_.uFlags = NIF_ICON | NIF_TIP;
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

void TrayIcon::Add(HWND owner) {
    data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data_.hWnd = owner;
    data_.uID = kId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kCallbackMessage;
    // WM_ENDSESSION may arrive inside the call and run Remove: it must find the icon.
    shown_ = true;
    Shell_NotifyIconA(NIM_ADD, &data_);
}

void TrayIcon::Remove() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    Shell_NotifyIconA(NIM_DELETE, &data_);
}

void TrayIcon::ChangeIcon(HICON icon) {
    SetLook(icon, data_.szTip);
}

void TrayIcon::Forget() {
    shown_ = false;
}

IconCommand TrayIcon::ChooseFromMenu(HWND owner, const IconMenu& offered) {
    OwnedMenu menu(CreatePopupMenu());
    if (!menu) {
        return IconCommand::None;
    }
    for (const MenuItem& item : kMenu) {
        if (item.shownWhen != nullptr && !(offered.*item.shownWhen)) {
            continue;
        }
        UINT flags = MF_STRING;
        if (item.checkedWhen != nullptr && offered.*item.checkedWhen) {
            flags |= MF_CHECKED;
        }
        if ((item.separatorBefore && !AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr)) ||
            !AppendMenuA(menu.Get(), flags, IdOf(item.command), item.text)) {
            return IconCommand::None;
        }
    }
    SetMenuDefaultItem(menu.Get(), IdOf(kMenu[0].command), FALSE);
    POINT at = {};
    GetCursorPos(&at);
    // Without the foreground the menu would stay open when the user clicks elsewhere; the
    // message after it lets the menu close at once when the user clicks the icon again.
    SetForegroundWindow(owner);
    UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu.Get(), TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, at.x, at.y, 0, owner, nullptr));
    PostMessageA(owner, WM_NULL, 0, 0);
    for (const MenuItem& item : kMenu) {
        if (IdOf(item.command) == chosen) {
            return item.command;
        }
    }
    return IconCommand::None;
}

void TrayIcon::Recreate() {
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    if (shown_ && !Shell_NotifyIconA(NIM_ADD, &data_)) {
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

}  // namespace wrax
