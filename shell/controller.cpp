#include "controller.h"

#include <algorithm>

#include "ansi_text.h"
#include "platform.h"
#include "script_copies.h"
#include "settings.h"
#include "texts.h"
#include "watch_plan.h"

namespace wrax {

namespace {

std::string FileNameOf(const std::string& path) {
    return path.substr(FolderOf(path).size());
}

// Runs every step even when one before it throws, then throws the first failure on: rethrown
// from its own handler, as keeping it in a std::exception_ptr brings that type's runtime support
// into the exe.
void RunEach() {}

template <typename Step, typename... Rest>
void RunEach(Step&& step, Rest&&... rest) {
    try {
        step();
    } catch (...) {
        try {
            RunEach(rest...);
        } catch (...) {
        }
        throw;
    }
    RunEach(rest...);
}

}  // namespace

void Controller::Form_Load() {
    state_ = AppState{};
    std::optional<std::string> folder = environment_.ProgramFolder();
    hasSettingsFile_ = folder.has_value();
    state_.AppFolder = folder ? EnsureTrailingBackslash(*folder) : std::string();
    view_.SetInstructions(InstructionsText());
    // Only a first start looks for the games: once written, the settings file always wins.
    bool firstStart = !hasSettingsFile_ || !SettingsFileExists(state_);
    if (hasSettingsFile_) {
        settingsUnread_ = !environment_.LoadSettings(state_);
    }
    if (firstStart) {
        environment_.FindStoreInstalls(state_);
    }
    shownAtStart_ = state_;
    view_.SetPrefix(state_.NamePrefix);
    view_.SetFormat(state_.NameFormat);
    for (const GameInfo& game : kGames) {
        view_.SetFolderBox(game, WithoutLastChar(state_.*game.folder));
    }
    // Read before the first pass writes over them.
    leftLive_ = recorder_.FindLeftLiveScripts(state_);
    GetReady();
    if (!ended_ && !environment_.StartedHidden()) {
        view_.ShowMain();
    }
}

void Controller::Form_Activate() {
    view_.FocusReady();
}

void Controller::Form_Unload() {
    SaveAndQuit();
}

void Controller::cmdReady_Click() {
    // The player has had the window, and the notice, in front of them.
    leftLive_ = {};
    GetReady();
}

void Controller::cmdQuake2_Click() {
    BrowseFor(Quake2());
}

void Controller::cmdQuake3_Click() {
    BrowseFor(Quake3());
}

void Controller::txtPrefix_Change() {
    UpdateNamePreview();
}

void Controller::txtFormat_Change() {
    UpdateNamePreview();
}

void Controller::tmrMakeConfig_Timer() {
    WriteLiveScripts();
}

void Controller::Icon_Select() {
    // The end of the session may arrive while the icon's menu is open.
    if (!ended_ && iconShown_) {
        Restore();
    }
}

void Controller::Icon_ContextMenu(ScreenPoint at) {
    if (ended_) {
        return;
    }
    IconMenu menu = {DemosToShow().has_value(), environment_.StartsWithWindows(), {}};
    // As the menu offers them: a pass may take in new demos while it is open. A demo still
    // recorded is offered once the game is done with it, one moved away no more.
    std::vector<std::string> recent;
    for (const ShelvedDemo& demo : recorder_.Shelf().Demos()) {
        if (!demo.pending && platform::IsPlainFile(demo.path)) {
            recent.push_back(demo.path);
            menu.recentDemos.push_back(
                RecentDemoItem(recent.size(), FileNameOf(demo.path), demo.summary, demo.written));
        }
    }
    IconChoice choice = view_.ChooseFromIconMenu(menu, at);
    // The end of the session may have come while the menu was open.
    if (ended_) {
        return;
    }
    switch (choice.command) {
        case IconCommand::Show:
            Restore();
            break;
        case IconCommand::OpenDemos:
            OpenDemosFolder();
            break;
        case IconCommand::RecentDemo:
            if (choice.recent < recent.size()) {
                const std::string& demo = recent[choice.recent];
                shell_.ShowInExplorer(std::string(FolderOf(demo)), demo);
            }
            break;
        case IconCommand::StartWithWindows:
            environment_.SetStartWithWindows(!menu.startsWithWindows);
            break;
        case IconCommand::Exit:
            SaveAndQuit();
            break;
        case IconCommand::None:
            break;
    }
}

void Controller::DemoFolders_Change(const std::string& folder) {
    if (ended_) {
        return;
    }
    FolderNews news = recorder_.FolderChanged(state_, folder);
    // A new file in a demos folder is the game recording, under whatever name its client made
    // of the start script's: give the next recording a name of its own at once.
    if (news.demoAppeared) {
        WriteLiveScripts();
    } else if (news.unwatchedChanged) {
        // The last pass's outcome, with what is watched now.
        ShowPassOutcome(lastPassTime_);
    }
}

void Controller::App_StartAgain() {
    if (!ended_) {
        Restore();
    }
}

void Controller::GetReady() {
    // Any of these calls may dispatch WM_ENDSESSION, which runs the whole shutdown in the
    // middle of Ready: nothing may be shown or written after it.
    shell_.CloseHelp();
    if (!ended_) {
        view_.HideMain();
    }
    if (!ended_) {
        // First: the icon's messages may come while the shell adds it.
        iconShown_ = true;
        view_.AddIcon();
    }
    WriteLiveScripts();
}

void Controller::Restore() {
    view_.SetMainNormal();
    view_.ShowMain();
    view_.RemoveIcon();
    iconShown_ = false;
}

void Controller::SaveAndQuit() {
    // Both WM_CLOSE and WM_ENDSESSION unload the window; act on the first only.
    if (ended_) {
        return;
    }
    ended_ = true;
    // A step that fails must not keep the later ones from running: live scripts left behind
    // would record over old demos with Wrax gone.
    RunEach(
        [this] {
            ReadUnreadSettings();
            ReadNameBoxes();
            settingsSaved_ =
                hasSettingsFile_ && !settingsUnread_ && environment_.SaveSettings(state_);
        },
        [this] { lastIdle_ = environment_.WriteIdleScripts(state_, recorder_.LastChecks()); },
        [this] { shell_.CloseAllWindows(); });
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
    std::optional<std::string> path = shell_.BrowseForFolder(BrowseTitle(state_.CurrentGame),
                                                             WithoutLastChar(state_.*game->folder));
    if (!path || path->empty() || ended_) {
        return;
    }
    ChangeGameFolder(*game, EnsureTrailingBackslash(*path));
    // The new folder's scripts and emblem now, not at the next tick.
    WriteLiveScripts();
}

void Controller::ChangeGameFolder(const GameInfo& game, const std::string& folder) {
    AppState before = state_;
    SetGameFolder(state_, game, folder);
    view_.SetFolderBox(game, WithoutLastChar(state_.*game.folder));
    // Nobody refreshes the old folder's start script any more: replace it with the idle one, so
    // playing from there sounds the alarm instead of recording over an old demo. A spelling in
    // other case is the same folder on Windows, still in use.
    if (!SamePath(state_.*game.folder, before.*game.folder)) {
        notIdled_[IndexOf(game)] =
            recorder_.IdleGameFolder(before, game) ? std::string() : before.*game.base;
    }
}

// Once the file can be read, its values replace those the player has not changed since
// startup; what the player typed or picked stays. Only then may the file be written again.
void Controller::ReadUnreadSettings() {
    if (!settingsUnread_) {
        return;
    }
    AppState fromFile = shownAtStart_;
    if (!environment_.LoadSettings(fromFile)) {
        return;
    }
    settingsUnread_ = false;
    NameBoxes boxes = view_.ReadNameBoxes();
    if (boxes.prefix == shownAtStart_.NamePrefix) {
        view_.SetPrefix(fromFile.NamePrefix);
    }
    if (boxes.format == shownAtStart_.NameFormat) {
        view_.SetFormat(fromFile.NameFormat);
    }
    for (const GameInfo& game : kGames) {
        if (state_.*game.folder == shownAtStart_.*game.folder) {
            ChangeGameFolder(game, fromFile.*game.folder);
        }
    }
}

void Controller::ReadNameBoxes() {
    NameBoxes boxes = view_.ReadNameBoxes();
    state_.NamePrefix = boxes.prefix;
    state_.NameFormat = boxes.format;
}

void Controller::WriteLiveScripts() {
    if (ended_) {
        return;
    }
    ReadUnreadSettings();
    ReadNameBoxes();
    lastPassTime_ = environment_.Now();
    recorder_.Pass(state_, lastPassTime_);
    ShowPassOutcome(lastPassTime_);
}

void Controller::ShowPassOutcome(const Moment& time) {
    std::vector<const GameInfo*> failing;
    std::vector<const GameInfo*> warned;
    for (const GameInfo& game : kGames) {
        const GameOutcome& outcome = recorder_.LastPass().games[IndexOf(game)];
        const GameChecks& checks = recorder_.LastChecks()[IndexOf(game)];
        std::string text = GameStateText(game, state_, outcome, time);
        if (size_t leftOut = recorder_.LeftOut()[IndexOf(game)]; leftOut > 0) {
            text += "\r\n" + UnwatchedFoldersLine(leftOut);
        }
        text += ChecksText(game, checks);
        if (settingsUnread_) {
            text += "\r\n" + UnreadSettingsLine(SettingsPath(state_));
        }
        text += LeftLiveText(leftLive_[IndexOf(game)]);
        text += NotIdledText(notIdled_[IndexOf(game)]);
        EmblemLook look = EmblemLook::Colour;
        if (outcome.state == GameOutcome::State::NotInstalled) {
            look = EmblemLook::Greyed;
        } else if (outcome.state == GameOutcome::State::Failed) {
            look = EmblemLook::Warning;
            failing.push_back(&game);
        } else if (checks.Found() || leftLive_[IndexOf(game)] ||
                   !notIdled_[IndexOf(game)].empty()) {
            // A recording these checks foresee is lost as surely as one without scripts: the
            // same warning look.
            look = EmblemLook::Warning;
            warned.push_back(&game);
        }
        view_.ShowGameState(game, look, text);
    }
    view_.SetNamePreview(state_.DemoName);
    // A failed script costs a recording: its tip goes first.
    bool warn = !failing.empty() || !warned.empty() || settingsUnread_;
    std::string tip =
        failing.empty() && settingsUnread_ ? UnreadSettingsTip() : IconTip(failing, warned);
    const std::string& lastDemo = recorder_.LastDemo();
    const ShelvedDemo* shelved = recorder_.Shelf().Find(lastDemo);
    view_.SetIconLook(warn ? IconLook::Warning : IconLook::Normal,
                      TipWithLastDemo(tip, FileNameOf(lastDemo),
                                      shelved != nullptr ? shelved->summary : std::string()));
}

void Controller::UpdateNamePreview() {
    if (ended_) {
        return;
    }
    // A copy: the boxes change one at a time while the settings are being shown, and the other
    // box must not be read back before it is set.
    AppState preview = state_;
    NameBoxes boxes = view_.ReadNameBoxes();
    preview.NamePrefix = boxes.prefix;
    preview.NameFormat = boxes.format;
    view_.SetNamePreview(recorder_.PreviewName(preview, environment_.Now()));
}

// The last demo seen, selected in its folder; should the player have moved it since, its
// folder; before any, the first installed game's base demos folder that is there.
std::optional<Controller::DemosView> Controller::DemosToShow() {
    const std::string& lastDemo = recorder_.LastDemo();
    const std::string folder(FolderOf(lastDemo));
    if (!lastDemo.empty() && platform::IsPlainFile(lastDemo)) {
        return DemosView{folder, lastDemo};
    }
    if (!lastDemo.empty() && platform::IsFolder(folder)) {
        return DemosView{folder, {}};
    }
    for (const GameInfo& game : kGames) {
        std::string demos = DemosPath(state_.*game.base);
        if (recorder_.LastScan().Of(game).Installed() && platform::IsFolder(demos)) {
            return DemosView{std::move(demos), {}};
        }
    }
    return std::nullopt;
}

void Controller::OpenDemosFolder() {
    if (auto demos = DemosToShow()) {
        shell_.ShowInExplorer(demos->folder, demos->selected);
    }
}

}  // namespace wrax
