#include "controller.h"

#include "settings.h"
#include "texts.h"

namespace wrax {

namespace {

constexpr unsigned kLeftButtonUp = 0x0202;
constexpr unsigned kRightButtonUp = 0x0205;

}  // namespace

void Controller::Form_Load() {
    state_ = AppState{};
    state_.AppFolder = EnsureTrailingBackslash(shell_.ExecutableFolder());
    shell_.SetInstructions(InstructionsText());
    LoadSettings(state_);
    shell_.SetPrefix(state_.NamePrefix);
    shell_.SetFormat(state_.NameFormat);
    for (const GameInfo& game : kGames) {
        shell_.SetFolderBox(game, DisplayFolder(state_.*game.folder));
    }
    GetReady();
    shell_.ShowMain();
}

void Controller::Form_Activate() {
    shell_.FocusReady();
}

void Controller::Form_Unload() {
    SaveAndQuit();
}

void Controller::cmdReady_Click() {
    GetReady();
}

void Controller::cmdQuake2_Click() {
    BrowseFor(Quake2());
}

void Controller::cmdQuake3_Click() {
    BrowseFor(Quake3());
}

void Controller::tmrMakeConfig_Timer() {
    WriteLiveScripts();
}

void Controller::Icon_Notify(unsigned mouseMessage) {
    if (mouseMessage == kLeftButtonUp || mouseMessage == kRightButtonUp) {
        Restore();
    }
}

void Controller::GetReady() {
    if (shell_.IsHelpVisible()) {
        shell_.CloseHelp();
    }
    shell_.HideMain();
    shell_.AddIcon();
    WriteLiveScripts();
}

void Controller::Restore() {
    shell_.SetMainNormal();
    shell_.ShowMain();
    shell_.RemoveIcon();
}

void Controller::SaveAndQuit() {
    // Both a closed window and the end of the log-on unload the window; act on the first only.
    if (ended_) {
        return;
    }
    ended_ = true;
    shell_.StopTimer();
    ReadNameBoxes();
    settingsSaved_ = SaveSettings(state_);
    lastPass_ = WriteIdleScripts(state_);
    shell_.CloseAllWindows();
}

void Controller::BrowseFor(const GameInfo& game) {
    state_.CurrentGame = game.id;
    BrowseGameFolder();
}

void Controller::BrowseGameFolder() {
    const GameInfo* game = FindGame(state_.CurrentGame);
    if (game == nullptr) {
        return;
    }
    std::optional<std::string> path = shell_.BrowseForFolder(BrowseTitle(state_.CurrentGame));
    if (!path || path->empty()) {
        return;
    }
    SetGameFolder(state_, *game, EnsureTrailingBackslash(*path));
    shell_.SetFolderBox(*game, DisplayFolder(state_.*game->folder));
}

void Controller::ReadNameBoxes() {
    state_.NamePrefix = shell_.ReadPrefix();
    state_.NameFormat = shell_.ReadFormat();
}

void Controller::WriteLiveScripts() {
    ReadNameBoxes();
    lastPass_ = WriteScripts(state_, shell_.Now());
}

}  // namespace wrax
