#include "tray_icon.h"

#include <algorithm>
#include <cstring>

#include "control_ids.h"

namespace wrax {

namespace {

// The first form of the record has room for 64 tip characters: the tip, its NUL, spaces.
constexpr size_t kTipRoom = 64;

}  // namespace

void TrayIcon::SetLook(HICON icon, const std::string& tip) {
    data_.hIcon = icon;
    std::memset(data_.szTip, ' ', kTipRoom);
    size_t length = std::min(tip.size(), kTipRoom - 1);
    std::memcpy(data_.szTip, tip.data(), length);
    data_.szTip[length] = '\0';
    if (shown_) {
        data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
        data_.uFlags = NIF_ICON | NIF_TIP;
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

void TrayIcon::Add(HWND owner) {
    data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data_.hWnd = owner;
    data_.uID = kTrayIconId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kTrayCallbackMessage;
    // The end of the session may arrive inside the call and run Remove: it must find the icon.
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

void TrayIcon::Recreate() {
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    if (shown_ && !Shell_NotifyIconA(NIM_ADD, &data_)) {
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

}  // namespace wrax
