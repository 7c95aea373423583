// The notification-area icon that stands for the hidden main window.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "main_view.h"
#include "scoped_handle.h"

namespace wrax {

class TrayIcon {
  public:
    // The icon's id, and its callback message, with the mouse message that happened on the
    // icon in lParam.
    static constexpr UINT kId = 1;
    static constexpr UINT kCallbackMessage = WM_APP + 1;

    // The icon and tip: shown at once while the icon is there, else on the next Add.
    void SetLook(HICON icon, const std::string& tip);
    // Adding while the icon is shown fails in the shell and changes nothing.
    void Add(HWND owner);
    void Remove();
    // Explorer restarted and forgot the icon: show it again if it was shown.
    void Recreate();
    // Explorer restarted and forgot the icon, which is not wanted back: the next Add shows it.
    void Forget();
    // A new picture for the icon, shown at once if the icon is there.
    void ChangeIcon(HICON icon);
    // Shows the icon's menu at the mouse and returns once the user chose or dismissed it.
    static IconCommand ChooseFromMenu(HWND owner, const IconMenu& offered);

  private:
    NOTIFYICONDATAA data_ = {};
    bool shown_ = false;
};

}  // namespace wrax
