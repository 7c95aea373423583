// What the controller asks of the windows and shell services. The Win32 program provides these;
// the tests provide a recording fake.
#pragma once

#include <optional>
#include <string>

#include "app_state.h"
#include "moment.h"

namespace wrax {

class ShellOps {
  public:
    virtual ~ShellOps() = default;

    virtual std::string ExecutableFolder() = 0;
    virtual Moment Now() = 0;

    virtual void SetInstructions(const std::string& text) = 0;
    virtual std::string ReadPrefix() = 0;
    virtual std::string ReadFormat() = 0;
    virtual void SetPrefix(const std::string& text) = 0;
    virtual void SetFormat(const std::string& text) = 0;
    virtual void SetFolderBox(const GameInfo& game, const std::string& text) = 0;
    virtual void FocusReady() = 0;

    virtual void ShowMain() = 0;
    virtual void HideMain() = 0;
    virtual void SetMainNormal() = 0;

    virtual bool IsHelpVisible() = 0;
    virtual void CloseHelp() = 0;

    virtual void AddIcon() = 0;
    virtual void RemoveIcon() = 0;

    // The chosen folder's path, or nothing when the user cancelled or it has no path.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title) = 0;

    virtual void StopTimer() = 0;
    // Closes every window of the program, which ends it.
    virtual void CloseAllWindows() = 0;
};

}  // namespace wrax
