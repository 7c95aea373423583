// The notification-area icon that stands for the hidden main window.
#pragma once

#include <windows.h>

#include <shellapi.h>

namespace wrax {

class TrayIcon {
  public:
    // Adding while the icon is shown fails in the shell and changes nothing.
    void Add(HWND owner, HICON icon);
    void Remove();
    // Explorer restarted and forgot the icon: show it again if it was shown.
    void Recreate();

  private:
    NOTIFYICONDATAA data_ = {};
    bool shown_ = false;
};

}  // namespace wrax
