// What the controller asks of the windows and shell services. The Win32 program provides these;
// the tests provide a recording fake.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "demo_files.h"
#include "scripts.h"

namespace wrax {

enum class IconLook { Normal, Warning };

class ShellOps {
  public:
    virtual ~ShellOps() = default;

    virtual void SetInstructions(const std::string& text) = 0;
    virtual std::string ReadPrefix() = 0;
    virtual std::string ReadFormat() = 0;
    virtual void SetPrefix(const std::string& text) = 0;
    virtual void SetFormat(const std::string& text) = 0;
    virtual void SetFolderBox(const GameInfo& game, const std::string& text) = 0;
    virtual void FocusReady() = 0;
    // The name the start key records next, shown with the prefix and format boxes.
    virtual void SetNamePreview(const std::string& name) = 0;
    // The game's emblem in colour, greyed or marked with a warning, and what it means in words.
    virtual void ShowGameState(const GameInfo& game, GameOutcome::State state,
                               const std::string& description) = 0;

    virtual void ShowMain() = 0;
    virtual void HideMain() = 0;
    virtual void SetMainNormal() = 0;

    virtual bool IsHelpVisible() = 0;
    virtual void CloseHelp() = 0;

    virtual void AddIcon() = 0;
    virtual void RemoveIcon() = 0;
    // Applies whether the icon is shown or not, so it is right when it is next added.
    virtual void SetIconLook(IconLook look, const std::string& tip) = 0;

    // The chosen folder's path, or nothing when the user cancelled or it has no path. The browser
    // opens at `current` when that folder exists.
    virtual std::optional<std::string> BrowseForFolder(const std::string& title,
                                                       const std::string& current) = 0;

    // Watches exactly these targets from now on: a change calls the controller's
    // DemoFolders_Change with the target's folder. Returns, for each game, how many of its
    // targets could not be watched.
    virtual std::array<size_t, kGameCount> WatchFolders(
        const std::vector<WatchTarget>& targets) = 0;

    virtual void StopTimer() = 0;
    // Closes every window of the program, which ends it.
    virtual void CloseAllWindows() = 0;
};

}  // namespace wrax
