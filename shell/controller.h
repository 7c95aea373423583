// The program's driver: owns the AppState, runs startup, Ready, the refresh tick, restore from
// the notification area and shutdown, and decides when scripts and settings are written.
#pragma once

#include "app_state.h"
#include "scripts.h"
#include "shell_ops.h"

namespace wrax {

class Controller {
  public:
    explicit Controller(ShellOps& shell) : shell_(shell) {}

    void Form_Load();
    void Form_Activate();
    void Form_Unload();
    void cmdReady_Click();
    void cmdQuake2_Click();
    void cmdQuake3_Click();
    void tmrMakeConfig_Timer();
    // mouseMessage is what happened on the notification-area icon.
    void Icon_Notify(unsigned mouseMessage);

    const AppState& State() const { return state_; }
    // What the last script pass and the settings save achieved; the program shows the user
    // nothing of it.
    const PassResult& LastPass() const { return lastPass_; }
    bool SettingsSaved() const { return settingsSaved_; }

  private:
    void GetReady();
    void Restore();
    void SaveAndQuit();
    void BrowseGameFolder();
    void BrowseFor(const GameInfo& game);
    void ReadNameBoxes();
    void WriteLiveScripts();

    ShellOps& shell_;
    AppState state_;
    PassResult lastPass_;
    bool settingsSaved_ = false;
    bool ended_ = false;
};

}  // namespace wrax
