// The main window: the four settings on the left, instructions and the two buttons on the right.
// It carries out what the controller asks of the windows and forwards every event to it.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "control_ids.h"
#include "controller.h"
#include "help_window.h"
#include "shell_ops.h"
#include "tray_icon.h"

namespace wrax {

class MainWindow final : public ShellOps {
  public:
    explicit MainWindow(HINSTANCE instance);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    static bool Register(HINSTANCE instance);
    // Creates the window and its controls and runs the startup sequence, which shows it.
    bool Create();

    // ShellOps
    std::string ExecutableFolder() override;
    Moment Now() override;
    void SetInstructions(const std::string& text) override;
    std::string ReadPrefix() override;
    std::string ReadFormat() override;
    void SetPrefix(const std::string& text) override;
    void SetFormat(const std::string& text) override;
    void SetFolderBox(const GameInfo& game, const std::string& text) override;
    void FocusReady() override;
    void ShowMain() override;
    void HideMain() override;
    void SetMainNormal() override;
    bool IsHelpVisible() override;
    void CloseHelp() override;
    void AddIcon() override;
    void RemoveIcon() override;
    std::optional<std::string> BrowseForFolder(const std::string& title) override;
    void StopTimer() override;
    void CloseAllWindows() override;

    void Attach(HWND window) { window_ = window; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void Form_Activate(WPARAM state, HWND other);
    void Form_Command(int id);
    void Form_DpiChanged(UINT dpi, const RECT& suggested);
    void Form_Destroy();

    void CreateControls();
    TOOLINFOA ToolFor(HWND control) const;
    void SetTooltip(ControlId id, const std::string& text);
    void ApplyDpi(UINT dpi);
    void LoadPictures(UINT dpi);
    void LoadWindowIcons(UINT dpi);
    void FitClientArea(UINT dpi);
    void ShowFolderEnds();
    int DefaultButton() const;
    std::string ControlText(int id);
    void SetControlText(int id, const std::string& text);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND tooltip_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    HICON bigIcon_ = nullptr;
    HICON smallIcon_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool centred_ = false;
    // The next activation gives the focus to "Ready To Play!"; otherwise the control that had
    // the focus gets it back, as in a dialog.
    bool focusReadyOnActivate_ = false;
    HWND savedFocus_ = nullptr;
    // The folder box of the game whose folder is being browsed for.
    ControlId browsedBox_ = txtQuake2;
    HelpWindow help_;
    TrayIcon tray_;
    Controller controller_{*this};
};

}  // namespace wrax
