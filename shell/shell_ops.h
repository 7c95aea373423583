// What the controller asks of the program beyond the main window: the help window, the folder
// browser, the folder watch (a change calls the controller's DemoFolders_Change), Explorer and the
// end of all windows. The Win32 program provides these; the tests provide a recording fake.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "watch_plan.h"

namespace wrax {

class ShellOps : public FolderWatcher {
  public:
    // Closes the help window when it is shown.
    virtual void CloseHelp() = 0;

    // The chosen folder's path, or nothing when the user cancelled or it has no path. The browser
    // opens at `current` when that folder exists.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title,
                                                       const std::string& current) = 0;

    // Opens an Explorer window at the folder, with its file `selected` selected unless that is
    // empty.
    virtual void ShowInExplorer(const std::string& folder, const std::string& selected) = 0;

    // Closes every window of the program, which ends it.
    virtual void CloseAllWindows() = 0;
};

}  // namespace wrax
