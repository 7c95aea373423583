// The program's driver: owns the AppState, runs startup, Ready, the refresh tick, restore from
// the notification area and shutdown, and decides when scripts and settings are written.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "environment.h"
#include "main_view.h"
#include "recorder.h"
#include "recording_checks.h"
#include "scripts.h"
#include "shell_ops.h"

namespace wrax {

class Controller {
  public:
    Controller(MainView& view, ShellOps& shell, Environment& environment)
        : view_(view),
          shell_(shell),
          environment_(environment),
          recorder_(shell,
                    [this](const std::string& folder) { return environment_.FreeBytes(folder); }) {}

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdReady_Click();
    void cmdQuake2_Click();
    void cmdQuake3_Click();
    void txtPrefix_Change();
    void txtFormat_Change();
    void tmrMakeConfig_Timer();
    // The notification-area icon was selected: clicked, or Space or Enter pressed on it.
    void Icon_Select();
    // The icon's menu was asked for, to open at `at`: a right click, Shift+F10 or the menu key.
    void Icon_ContextMenu(ScreenPoint at);
    // Something changed at or below a watched folder: perhaps a game started recording.
    void DemoFolders_Change(const std::string& folder);
    // The program was started again while it runs.
    void App_StartAgain();

    const AppState& State() const { return state_; }
    // What the last script pass and the settings save achieved.
    const PassResult& LastPass() const { return recorder_.LastPass(); }
    // What the shutdown's idle scripts achieved.
    const PassResult& IdledAtExit() const { return lastIdle_; }
    bool SettingsSaved() const { return settingsSaved_; }

  private:
    void GetReady();
    void Restore();
    void SaveAndQuit();
    void BrowseGameFolder();
    void BrowseFor(const GameInfo& game);
    // The folder Wrax serves the game in from now on; the old one's start script becomes the idle
    // one. Nothing on disk moves.
    void ChangeGameFolder(const GameInfo& game, const std::string& folder);
    void ReadUnreadSettings();
    void ReadNameBoxes();
    void WriteLiveScripts();
    void ShowPassOutcome(const Moment& time);
    void UpdateNamePreview();
    // What "Open demos folder" shows: the folder, and the demo it selects unless empty.
    struct DemosView {
        std::string folder;
        std::string selected;
    };
    // Nothing while there is no folder to open.
    std::optional<DemosView> DemosToShow();
    void OpenDemosFolder();

    MainView& view_;
    ShellOps& shell_;
    Environment& environment_;
    AppState state_;
    // The passes, and all they keep from one to the next.
    Recorder recorder_;
    PassResult lastIdle_;
    // When the last pass wrote, which its outcome tells.
    Moment lastPassTime_ = {};
    // Without a usable program folder there is no settings file: never read or write one
    // anywhere else.
    bool hasSettingsFile_ = false;
    // The settings file is there but could not be read (another program holds it open): the
    // values shown are the defaults, and the file is never written over with them.
    bool settingsUnread_ = false;
    // The values shown at startup: while a box or folder still holds one, the player has not
    // changed it.
    AppState shownAtStart_;
    bool settingsSaved_ = false;
    // Old folders whose start script could not be idled when the player picked another, told in
    // that game's emblem until the next pick.
    std::array<std::string, kGameCount> notIdled_ = {};
    // Live start scripts a run that never ended left, told in the emblems from startup until the
    // player presses Ready.
    std::array<std::optional<LeftLiveScript>, kGameCount> leftLive_ = {};
    // Ready added the icon and nothing has restored the window since: selecting the icon acts
    // only then, as Enter selects it twice.
    bool iconShown_ = false;
    // Set as shutdown begins; from then on nothing writes live scripts or shows the icon, even
    // when WM_ENDSESSION arrives in the middle of Ready.
    bool ended_ = false;
};

}  // namespace wrax
