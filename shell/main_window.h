// The main window: the four settings on the left, instructions and the two buttons on the right.
// It carries out what the controller asks of the windows and forwards every event to it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>

#include "control_ids.h"
#include "controller.h"
#include "folder_watch.h"
#include "help_window.h"
#include "scoped_handle.h"
#include "system_environment.h"
#include "shell_ops.h"
#include "tray_icon.h"

namespace wrax {

class MainWindow final : public ShellOps {
  public:
    explicit MainWindow(HINSTANCE instance);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    static bool Register(HINSTANCE instance);
    // Creates the window and its controls and runs the startup sequence, which shows it.
    bool Create();

    // ShellOps
    void SetInstructions(const std::string& text) override;
    std::string ReadPrefix() override;
    std::string ReadFormat() override;
    void SetPrefix(const std::string& text) override;
    void SetFormat(const std::string& text) override;
    void SetFolderBox(const GameInfo& game, const std::string& text) override;
    void FocusReady() override;
    void SetNamePreview(const std::string& name) override;
    void ShowGameState(const GameInfo& game, GameOutcome::State state,
                       const std::string& description) override;
    void ShowMain() override;
    void HideMain() override;
    void SetMainNormal() override;
    bool IsHelpVisible() override;
    void CloseHelp() override;
    void AddIcon() override;
    void RemoveIcon() override;
    void SetIconLook(IconLook look, const std::string& tip) override;
    std::optional<std::string> BrowseForFolder(const std::string& title,
                                               const std::string& current) override;
    std::array<size_t, kGameCount> WatchFolders(const GameRoots& roots) override;
    void StopTimer() override;
    void CloseAllWindows() override;

    // What the message loop waits on besides messages, and what it calls when one signals.
    const std::vector<HANDLE>& WatchHandles() const { return watch_.Handles(); }
    void WatchedFolder_Change(size_t index);
    // After a failed wait: false when no watch was found broken.
    bool DropBrokenWatches() { return watch_.DropBroken(); }
    // The message loop has ended: unless the window was closed, which shut the program down
    // already, the shutdown runs now.
    void MessageLoop_End();

    void Attach(HWND window) { window_ = window; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void RouteCommand(int id, WORD code);
    void Form_Activate(WPARAM state, HWND other);
    void Taskbar_Created();
    void Form_DpiChanged(UINT dpi, const RECT& suggested);
    void Form_Destroy();
    void cmdFormat_Click();
    void cmdAbout_Click();
#ifdef WRAX_TEST_HOOKS
    void CauseFault(WPARAM fault);
#endif

    void CreateControls();
    TOOLINFOA ToolFor(HWND control) const;
    void SetTooltip(ControlId id, const std::string& text);
    void ApplyDpi(UINT dpi);
    void LoadWindowIcons(UINT dpi);
    // The game's place in kGames.
    void ShowEmblem(size_t game);
    void FitClientArea(UINT dpi);
    void ShowFolderEnds();
    int DefaultButton() const;
    std::string ControlText(int id);
    void SetControlText(int id, const std::string& text);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    OwnedFont font_;
    OwnedFont boldFont_;
    OwnedIcon bigIcon_;
    // The notification-area icon for each look, in the order of IconLook, at the small-icon
    // size; the normal one is also the title bar's.
    std::array<OwnedIcon, 2> trayIcons_;
    // The picture each game's emblem shows, in the order of kGames.
    std::array<OwnedIcon, kGameCount> emblems_;
    IconLook iconLook_ = IconLook::Normal;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    // Each game's emblem state, in the order of kGames; colour until the first pass says.
    std::array<GameOutcome::State, kGameCount> gameStates_ = {GameOutcome::State::Written,
                                                              GameOutcome::State::Written};
    UINT taskbarCreated_ = 0;
    UINT startAgain_ = 0;
#ifdef WRAX_TEST_HOOKS
    UINT faultMessage_ = 0;
    bool throwOnFolderChange_ = false;
#endif
    bool centred_ = false;
    // The next activation gives the focus to "Ready To Play!"; otherwise the control that had
    // the focus gets it back, as in a dialog.
    bool focusReadyOnActivate_ = false;
    HWND savedFocus_ = nullptr;
    HelpWindow help_;
    TrayIcon tray_;
    FolderWatch watch_;
    SystemEnvironment environment_;
    Controller controller_{*this, environment_};
};

}  // namespace wrax
