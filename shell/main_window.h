// The main window: the four settings on the left, instructions and the two buttons on the right.
// It shows what the program asks of it and forwards the user's every action to the controller.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control_ids.h"
#include "controller.h"
#include "help_window.h"
#include "scoped_handle.h"
#include "main_view.h"
#include "tray_icon.h"

namespace wrax {

// What is looked at now and then while a modal window of the main window runs a message loop of
// its own, which knows nothing of what the program's loop waits on.
class ModalPoll {
  public:
    virtual void ModalLoop_Tick() = 0;

  protected:
    ~ModalPoll() = default;
};

class MainWindow final : public MainView {
  public:
    // The help window it opens.
    MainWindow(HINSTANCE instance, Controller& controller, HelpWindow& help);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    static bool Register(HINSTANCE instance);
    // Creates the window and its controls and runs the startup sequence, which shows it.
    bool Create();

    // nullptr once the window is gone.
    HWND Handle() const { return window_; }

    // MainView
    void SetInstructions(const std::string& text) override;
    NameBoxes ReadNameBoxes() override;
    void SetPrefix(const std::string& text) override;
    void SetFormat(const std::string& text) override;
    void SetFolderBox(const GameInfo& game, const std::string& text) override;
    void FocusReady() override;
    void SetNamePreview(const std::string& name) override;
    void ShowGameState(const GameInfo& game, EmblemLook look,
                       const std::string& description) override;
    void ShowMain() override;
    void HideMain() override;
    void SetMainNormal() override;
    void AddIcon() override;
    void RemoveIcon() override;
    void SetIconLook(IconLook look, const std::string& tip) override;
    IconChoice ChooseFromIconMenu(const IconMenu& menu, ScreenPoint at) override;

    void Destroy();
    void SetModalPoll(ModalPoll& poll) { modalPoll_ = &poll; }
    // Runs show(), which opens a modal window of the main window and returns once it is closed.
    void RunModal(const std::function<void()>& show);

    void Attach(HWND window) { window_ = window; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void RouteCommand(int id, WORD code);
    void Form_Activate(WPARAM state, HWND other);
    void Taskbar_Created();
    void Icon_Event(WPARAM wParam, LPARAM lParam);
    void Form_DpiChanged(UINT dpi, const RECT& suggested);
    void Form_Destroy();
    void cmdFormat_Click();
    void cmdAbout_Click();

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
    std::array<EmblemLook, kGameCount> emblemLooks_ = {EmblemLook::Colour, EmblemLook::Colour};
    // The last tooltip texts set while the window was hidden, each control's once: nobody can
    // point at a hidden window, so they go to the tooltip control when it is shown again.
    std::vector<std::pair<ControlId, std::string>> hiddenTips_;
    ModalPoll* modalPoll_ = nullptr;
    UINT taskbarCreated_ = 0;
    UINT startAgain_ = 0;
    // The next activation gives the focus to "Ready To Play!"; otherwise the control that had
    // the focus gets it back, as in a dialog.
    bool focusReadyOnActivate_ = false;
    HWND savedFocus_ = nullptr;
    TrayIcon tray_;
    Controller& controller_;
    HelpWindow& help_;
};

}  // namespace wrax
