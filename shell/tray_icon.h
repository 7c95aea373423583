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
    static constexpr UINT kId = 1;
    // The icon's callback message. In the first form wParam is the id and lParam the mouse
    // message that happened on the icon; under version 4 lParam's low word is the event, its
    // high word the id, and wParam the place the event belongs to, in screen pixels.
    static constexpr UINT kCallbackMessage = WM_APP + 1;

    // What a callback message asks of the program.
    struct Request {
        enum class Kind { None, Select, Menu };
        Kind kind;
        // Where the menu opens, in screen pixels; only for Menu.
        POINT at;
    };
    // What a callback message asks under `version`, the one in force for the icon: 0 or
    // NOTIFYICON_VERSION_4. A message of the first form tells no place: its menu opens at
    // `cursor`.
    static Request Read(UINT version, WPARAM wParam, LPARAM lParam, POINT cursor);
    // The same for this icon, at the mouse where the message tells no place.
    Request Read(WPARAM wParam, LPARAM lParam) const;

    // The icon and tip: shown at once while the icon is there, else on the next Add.
    void SetLook(HICON icon, const std::string& tip);
    // Adding while the icon is shown changes nothing.
    void Add(HWND owner);
    void Remove();
    // Explorer restarted and forgot the icon: show it again if it was shown.
    void Recreate();
    // Explorer restarted and forgot the icon, which is not wanted back: the next Add shows it.
    void Forget();
    // A new picture for the icon, shown at once if the icon is there.
    void ChangeIcon(HICON icon);
    // Shows the icon's menu at `at`, in screen pixels, and returns once the user chose or
    // dismissed it.
    static IconChoice ChooseFromMenu(HWND owner, const IconMenu& offered, POINT at);

  private:
    void Show();

    NOTIFYICONDATAA data_ = {};
    bool shown_ = false;
    // How the shell tells the icon's events: NOTIFYICON_VERSION_4 once it took that version for
    // the icon, else 0, the first form.
    UINT version_ = 0;
};

}  // namespace wrax
