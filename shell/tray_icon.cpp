#include "tray_icon.h"

#include <cstring>

namespace wrax {

void TrayIcon::Add(HWND owner, HICON icon) {
    data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data_.hWnd = owner;
    data_.uID = kId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kCallbackMessage;
    data_.hIcon = icon;
    // The first form of the record has room for 64 tip characters: the tip, its NUL, spaces.
    std::memset(data_.szTip, ' ', 64);
    std::memcpy(data_.szTip, "Wrax", 5);
    Shell_NotifyIconA(NIM_ADD, &data_);
    shown_ = true;
}

void TrayIcon::Remove() {
    if (!shown_) {
        return;
    }
    data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    Shell_NotifyIconA(NIM_DELETE, &data_);
    shown_ = false;
}

void TrayIcon::ChangeIcon(HICON icon) {
    data_.hIcon = icon;
    if (shown_) {
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

void TrayIcon::Recreate() {
    if (shown_ && !Shell_NotifyIconA(NIM_ADD, &data_)) {
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

}  // namespace wrax
