#include "tray_icon.h"

#include <cstddef>
#include <cstring>

#include "control_ids.h"

namespace wrax {

namespace {

// The shell reads only the record's first form: 88 bytes in the 32-bit build, whose last field
// is the 64-character tip.
constexpr size_t kTipLength = 64;
static_assert(sizeof(void*) != 4 || NOTIFYICONDATAA_V1_SIZE == 88);
static_assert(NOTIFYICONDATAA_V1_SIZE == offsetof(NOTIFYICONDATAA, szTip) + kTipLength);
static_assert((NIF_MESSAGE | NIF_ICON | NIF_TIP) == 7 && NIM_ADD == 0 && NIM_DELETE == 2);

}  // namespace

void TrayIcon::Add(HWND owner, HICON icon) {
    data_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data_.hWnd = owner;
    data_.uID = kTrayIconId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = kTrayCallbackMessage;
    data_.hIcon = icon;
    // The first form of the record has room for 64 tip characters: the tip, its NUL, spaces.
    std::memset(data_.szTip, ' ', kTipLength);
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

void TrayIcon::Recreate() {
    if (shown_ && !Shell_NotifyIconA(NIM_ADD, &data_)) {
        Shell_NotifyIconA(NIM_MODIFY, &data_);
    }
}

}  // namespace wrax
