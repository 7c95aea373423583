#include "controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <tuple>
#include <new>

#include "ansi_text.h"
#include "demo_data.h"
#include "fixed_files.h"
#include "installed_games.h"
#include "platform.h"
#include "temp_folder.h"
#include "texts.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace wrax {
namespace {

using testing::TempFolder;
using Calls = std::vector<std::string>;

// Records every request in order and answers from its own fields, as the windows would.
class FakeShell : public MainView, public ShellOps {
  public:
    explicit FakeShell(Calls& log) : calls(log) {}

    void SetInstructions(const std::string& text) override {
        instructions = text;
        calls.push_back("SetInstructions");
    }
    NameBoxes ReadNameBoxes() override { return {prefix, format}; }
    void SetPrefix(const std::string& text) override {
        prefix = text;
        calls.push_back("SetPrefix " + text);
    }
    void SetFormat(const std::string& text) override {
        format = text;
        calls.push_back("SetFormat " + text);
    }
    void SetFolderBox(const GameInfo& game, const std::string& text) override {
        calls.push_back(std::string("SetFolderBox ") + game.id + " " + text);
    }
    void FocusReady() override { calls.push_back("FocusReady"); }
    void SetNamePreview(const std::string& name) override { preview = name; }
    void ShowGameState(const GameInfo& game, EmblemLook look,
                       const std::string& description) override {
        looks[IndexOf(game)] = look;
        descriptions[IndexOf(game)] = description;
    }
    void ShowMain() override { calls.push_back("ShowMain"); }
    void HideMain() override { calls.push_back("HideMain"); }
    void SetMainNormal() override { calls.push_back("SetMainNormal"); }
    void CloseHelp() override {
        if (helpVisible) {
            helpVisible = false;
            calls.push_back("CloseHelp");
        }
    }
    void AddIcon() override {
        calls.push_back("AddIcon");
        if (duringAddIcon) {
            duringAddIcon();
        }
    }
    void RemoveIcon() override { calls.push_back("RemoveIcon"); }
    void SetIconLook(IconLook look, const std::string& tip) override {
        iconLook = look;
        iconTip = tip;
    }
    IconChoice ChooseFromIconMenu(const IconMenu& menu, ScreenPoint at) override {
        offered = menu;
        offeredAt = at;
        calls.push_back("ChooseFromIconMenu");
        if (duringMenu) {
            duringMenu();
        }
        return {chosen, chosenRecent};
    }
    void ShowInExplorer(const std::string& folder, const std::string& selected) override {
        calls.push_back("ShowInExplorer " + folder + " " + selected);
    }
    std::optional<std::string> BrowseForFolder(const std::string& title,
                                               const std::string& current) override {
        calls.push_back("Browse " + title + " from " + current);
        if (duringBrowse) {
            duringBrowse();
        }
        return picked;
    }
    std::vector<WatchState> WatchFolders(const std::vector<WatchTarget>& targets) override {
        std::vector<WatchState> states;
        for (const WatchTarget& target : targets) {
            bool kept = std::find(watched.begin(), watched.end(), target) != watched.end();
            states.push_back(refused[target.game] ? WatchState::Failed
                             : kept               ? WatchState::Continued
                                                  : WatchState::Armed);
        }
        watched = targets;
        return states;
    }
    std::vector<std::string> FoldersChanged() override { return std::exchange(changed, {}); }
    void CloseAllWindows() override { Log("CloseAllWindows"); }
    // Logs the call, and fails it as running out of memory would when it is `failing`.
    void Log(const std::string& call) {
        calls.push_back(call);
        if (call == failing) {
            throw std::bad_alloc();
        }
    }

    Calls& calls;
    std::string instructions, prefix, format, preview, iconTip;
    IconLook iconLook = IconLook::Normal;
    std::array<EmblemLook, kGameCount> looks{};
    std::array<std::string, kGameCount> descriptions;
    std::vector<WatchTarget> watched;
    // The games none of whose targets the system would watch.
    std::array<bool, kGameCount> refused{};
    // Changes told but not yet handled.
    std::vector<std::string> changed;
    bool helpVisible = false;
    std::string failing;
    std::optional<std::string> picked;
    IconMenu offered = {};
    ScreenPoint offeredAt = {};
    IconCommand chosen = IconCommand::None;
    // For RecentDemo: which of the offered demos.
    size_t chosenRecent = 0;
    // Run while the modal browser or the icon's menu is open, as a timer tick or the end of the
    // session would, and while the icon is added, as the end of the session may be.
    std::function<void()> duringBrowse, duringMenu, duringAddIcon;
};

// The real core on real files, with every read of the clock and every settings and shutdown
// step logged in the same order as the window requests.
class FakeEnvironment : public CoreEnvironment {
  public:
    explicit FakeEnvironment(Calls& log) : calls(log) {}

    std::optional<std::string> ProgramFolder() override { return folder; }
    bool StartedHidden() override { return startedHidden; }
    bool StartsWithWindows() override { return startsWithWindows; }
    void SetStartWithWindows(bool on) override {
        calls.push_back(on ? "SetStartWithWindows on" : "SetStartWithWindows off");
        startsWithWindows = on;
    }
    // Every pass begins here, before it writes anything.
    Moment Now() override {
        calls.push_back("Now");
        if (atNow) {
            atNow();
        }
        return now;
    }
    // While `settingsHeld`, the file is there but cannot be read, as when another program
    // holds it open without sharing.
    bool LoadSettings(AppState& state) override {
        calls.push_back("LoadSettings");
        return !settingsHeld && CoreEnvironment::LoadSettings(state);
    }
    // Stands for a store's copy of Quake 3 in `storeFolder`; the lookup itself is the core's.
    void FindStoreInstalls(AppState& state) override {
        calls.push_back("FindStoreInstalls");
        SetGameFolder(state, Quake3(), storeFolder);
    }
    bool SaveSettings(const AppState& state) override {
        Log("SaveSettings");
        return CoreEnvironment::SaveSettings(state);
    }
    PassResult WriteIdleScripts(const AppState& state, const PassChecks& lastChecks) override {
        Log("WriteIdleScripts");
        return CoreEnvironment::WriteIdleScripts(state, lastChecks);
    }
    // A drive short of room cannot be made on demand: `lowRoomFolder`'s stands for one.
    std::optional<unsigned long long> FreeBytes(const std::string& folder) override {
        ++freeBytesAsked;
        if (lowRoomFolder && DriveOf(folder) == DriveOf(*lowRoomFolder)) {
            return kLowRoomBytes;
        }
        return CoreEnvironment::FreeBytes(folder);
    }

    void Log(const std::string& call) {
        calls.push_back(call);
        if (call == failing) {
            throw std::bad_alloc();
        }
    }

    Calls& calls;
    static constexpr unsigned long long kLowRoomBytes = 42ull << 20;
    size_t freeBytesAsked = 0;
    std::optional<std::string> lowRoomFolder;
    std::optional<std::string> folder;
    std::string storeFolder;
    bool settingsHeld = false;
    bool startedHidden = false;
    // The user's Run key starts this program.
    bool startsWithWindows = false;
    std::string failing;
    Moment now = {2000, 1, 9, 21, 14, 7};
    // Run as each pass begins, to look at the files as they are then.
    std::function<void()> atNow;
};

// The program's folder with a settings file pointing at two installed games.
class ControllerTest : public ::testing::Test, protected testing::InstalledGames {
  protected:
    ControllerTest() {
        temp.MakeFolder("app");
        temp.Write("app/wrax.ini", "NamePrefix=ctf_\r\nQ2Folder=" + temp.Win("Quake2\\") +
                                       "\r\nQ3Folder=" + temp.Win("Quake3\\") + "\r\n");
        environment.folder = temp.Win("app");  // without its backslash, as it may come
    }

    Calls TakeCalls() { return std::exchange(calls, {}); }

    std::string Start() { return temp.Read("Quake2/baseq2/wrax1.cfg"); }

    Calls calls;
    FakeShell shell{calls};
    FakeEnvironment environment{calls};
    Controller controller{shell, shell, environment};
};

TEST_F(ControllerTest, StartupLoadsSettingsGetsReadyAndShowsTheWindow) {
    controller.Form_Load();
    EXPECT_EQ(TakeCalls(),
              (Calls{"SetInstructions", "LoadSettings", "SetPrefix ctf_",
                     "SetFormat ddmmmyy-hhnnss", "SetFolderBox Quake2 " + temp.Win("Quake2"),
                     "SetFolderBox Quake3 " + temp.Win("Quake3"), "HideMain", "AddIcon", "Now",
                     "ShowMain"}));
    EXPECT_EQ(shell.instructions, InstructionsText());
    EXPECT_EQ(controller.State().AppFolder, temp.Win("app\\"));
    EXPECT_EQ(controller.State().DemoName, "ctf_09Jan00-211407");
    EXPECT_EQ(controller.LastPass().inPlace.size(), 4u);
    EXPECT_NE(Start().find("record \"ctf_09Jan00-211407\""), std::string::npos);

    controller.Form_Activate();
    EXPECT_EQ(TakeCalls(), Calls{"FocusReady"});
}

TEST_F(ControllerTest, ReadyClosesHelpHidesAddsTheIconAndWritesAtOnce) {
    controller.Form_Load();
    TakeCalls();
    shell.helpVisible = true;
    environment.now.second = 9;
    controller.cmdReady_Click();
    EXPECT_EQ(TakeCalls(), (Calls{"CloseHelp", "HideMain", "AddIcon", "Now"}));
    EXPECT_EQ(controller.State().DemoName, "ctf_09Jan00-211409");
    EXPECT_NE(Start().find("record \"ctf_09Jan00-211409\""), std::string::npos);

    environment.now.second = 11;
    controller.cmdReady_Click();
    EXPECT_EQ(TakeCalls(), (Calls{"HideMain", "AddIcon", "Now"}));
    EXPECT_NE(Start().find("record \"ctf_09Jan00-211411\""), std::string::npos);
}

TEST_F(ControllerTest, TickWritesWithWhatTheBoxesShowNow) {
    controller.Form_Load();
    TakeCalls();
    shell.prefix = "duel_";
    shell.format = "hh.nn.ss";
    environment.now.second = 17;
    controller.tmrMakeConfig_Timer();
    EXPECT_EQ(TakeCalls(), Calls{"Now"}) << "a tick hides or shows nothing";
    EXPECT_NE(Start().find("record \"duel_21.14.17\""), std::string::npos);
}

// Selecting the icon restores the window and removes the icon. Enter on the icon selects it
// twice, and a selection may come after the window is back by other means: the window is shown
// once, never shown or its icon removed again.
TEST_F(ControllerTest, SelectingTheIconShowsTheWindowOnlyWhileItIsInTheNotificationArea) {
    const Calls restore = {"SetMainNormal", "ShowMain", "RemoveIcon"};
    struct Step {
        const char* name;
        std::function<void()> before;
        Calls selected;  // what a selection of the icon does then
    };
    const Step steps[] = {
        {"just started, the icon beside the window", [] {}, restore},
        {"Enter's second selection", [] {}, {}},
        {"after Ready", [&] { controller.cmdReady_Click(); }, restore},
        {"after Ready and Show Wrax in the menu",
         [&] {
             controller.cmdReady_Click();
             shell.chosen = IconCommand::Show;
             controller.Icon_ContextMenu({0, 0});
         },
         {}},
        {"after Ready and a second start",
         [&] {
             controller.cmdReady_Click();
             controller.App_StartAgain();
         },
         {}},
    };
    controller.Form_Load();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        TakeCalls();
        controller.Icon_Select();
        EXPECT_EQ(TakeCalls(), step.selected);
    }
}

TEST_F(ControllerTest, TheIconsMenuOpensWhereTheShellSays) {
    struct Case {
        const char* name;
        ScreenPoint at;
    };
    const Case cases[] = {
        {"the icon on the primary screen's taskbar", {1890, 1050}},
        {"the taskbar on a screen left of the primary one", {-30, 1050}},
        {"the taskbar at the top of a screen above the primary one", {1200, -1040}},
    };
    controller.Form_Load();
    controller.cmdReady_Click();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeCalls();
        controller.Icon_ContextMenu(c.at);
        EXPECT_EQ(TakeCalls(), Calls{"ChooseFromIconMenu"});
        EXPECT_EQ(shell.offeredAt.x, c.at.x);
        EXPECT_EQ(shell.offeredAt.y, c.at.y);
    }
}

TEST_F(ControllerTest, StartedHiddenItGetsReadyWithoutShowingTheWindow) {
    environment.startedHidden = true;
    controller.Form_Load();
    Calls log = TakeCalls();
    EXPECT_EQ(Calls(log.end() - 3, log.end()), (Calls{"HideMain", "AddIcon", "Now"}))
        << "nothing is shown after Ready";
    EXPECT_NE(Start().find("record \"ctf_09Jan00-211407\""), std::string::npos);
}

TEST_F(ControllerTest, TheIconsMenuCarriesOutWhatIsChosen) {
    const Calls shutdown = {"SaveSettings", "WriteIdleScripts", "CloseAllWindows"};
    struct Case {
        const char* name;
        IconCommand chosen;
        // The Run key starts this program as the menu opens.
        bool startsWithWindows;
        bool sessionEndsInMenu;
        Calls after;  // what follows the menu
    };
    const Case cases[] = {
        {"dismissed", IconCommand::None, false, false, {}},
        {"Show Wrax", IconCommand::Show, false, false, {"SetMainNormal", "ShowMain", "RemoveIcon"}},
        {"Start with Windows turned on",
         IconCommand::StartWithWindows,
         false,
         false,
         {"SetStartWithWindows on"}},
        {"Start with Windows turned off",
         IconCommand::StartWithWindows,
         true,
         false,
         {"SetStartWithWindows off"}},
        {"Exit", IconCommand::Exit, false, false, shutdown},
        {"the session ends while the menu is open", IconCommand::Show, false, true, shutdown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller fresh{shell, shell, environment};
        fresh.Form_Load();
        environment.startsWithWindows = c.startsWithWindows;
        shell.chosen = c.chosen;
        shell.duringMenu =
            c.sessionEndsInMenu ? std::function<void()>([&] { fresh.Form_Unload(); }) : nullptr;
        calls.clear();
        fresh.Icon_ContextMenu({0, 0});
        Calls expected = {"ChooseFromIconMenu"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(shell.offered.startsWithWindows, c.startsWithWindows);
    }
}

TEST_F(ControllerTest, OpenDemosFolderShowsTheLastDemoSeenElseTheBaseGamesDemosFolder) {
    controller.Form_Load();
    shell.chosen = IconCommand::OpenDemos;
    const std::string q3Demos = temp.Win("Quake3\\baseq3\\demos\\");
    const std::string q2Mod = temp.Win("Quake2\\ctf\\demos\\");
    struct Step {
        const char* name;
        std::function<void()> make;
        const char* changed;  // the watched folder that tells of it
        // What Explorer is asked to show; no folder: the menu leaves the item out.
        std::string folder;
        std::string selected;
        const char* tip;
    };
    const Step steps[] = {
        {"no demos folder yet", [] {}, "Quake3\\", "", "", "Wrax"},
        {"the base demos folder of the installed game that has one",
         [&] { temp.MakeFolder("Quake3/baseq3/demos"); }, "Quake3\\baseq3\\", q3Demos, "", "Wrax"},
        {"a demo recorded, its name as the folder spells it",
         [&] { temp.Write("Quake3/baseq3/demos/Ctf_Final.dm_68", ""); }, "Quake3\\baseq3\\demos\\",
         q3Demos, q3Demos + "Ctf_Final.dm_68", "Wrax\nLast demo: Ctf_Final.dm_68"},
        {"a recording under its temporary name is no demo yet",
         [&] { temp.Write("Quake3/baseq3/demos/next.tmp", ""); }, "Quake3\\baseq3\\demos\\",
         q3Demos, q3Demos + "Ctf_Final.dm_68", "Wrax\nLast demo: Ctf_Final.dm_68"},
        {"a compressed demo of the other game, in a mod folder made for it",
         [&] {
             temp.MakeFolder("Quake2/ctf/demos");
             temp.Write("Quake2/ctf/demos/duel.dm2.gz", "");
         },
         "Quake2\\", q2Mod, q2Mod + "duel.dm2.gz", "Wrax\nLast demo: duel.dm2.gz"},
        {"the demo moved away since",
         [&] { std::filesystem::remove(temp.Native("Quake2/ctf/demos/duel.dm2.gz")); },
         "Quake2\\ctf\\demos\\", q2Mod, "", "Wrax\nLast demo: duel.dm2.gz"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.make();
        controller.DemoFolders_Change(temp.Win(step.changed));
        EXPECT_EQ(shell.iconTip, step.tip);
        TakeCalls();
        controller.Icon_ContextMenu({0, 0});
        EXPECT_EQ(shell.offered.openDemos, !step.folder.empty());
        Calls expected = {"ChooseFromIconMenu"};
        if (!step.folder.empty()) {
            expected.push_back("ShowInExplorer " + step.folder + " " + step.selected);
        }
        EXPECT_EQ(TakeCalls(), expected);
    }
}

// The demos on disk at start and those that come, newest first, each with what it holds and
// when it was written; choosing one selects it in Explorer. The tip tells what the last one
// holds.
TEST_F(ControllerTest, RecentDemosOffersTheNewestDemosOfBothGamesAndShowsTheChosenOne) {
    const std::string q3Demos = temp.Win("Quake3\\baseq3\\demos\\");
    const std::string q2Demos = temp.Win("Quake2\\baseq2\\demos\\");
    const auto now = std::filesystem::file_time_type::clock::now();
    // A real demo, last written `minutesAgo`; its path and the item the menu shows for it.
    auto plant = [&](const std::string& relative, std::string_view bytes, int minutesAgo) {
        temp.Write(relative, std::string(bytes));
        std::filesystem::last_write_time(temp.Native(relative),
                                         now - std::chrono::minutes(minutesAgo));
        return temp.Win(relative);
    };
    auto item = [](size_t number, const std::string& path, const std::string& summary) {
        return RecentDemoItem(number, path.substr(FolderOf(path).size()), summary,
                              platform::ChangedAt(path).value_or(Moment{}));
    };
    temp.MakeFolder("Quake3/baseq3/demos");
    temp.MakeFolder("Quake2/baseq2/demos");
    const std::string older =
        plant("Quake3/baseq3/demos/older.dm_71", testing::demos::kOaDm1Protocol71, 20);
    const std::string cut = plant("Quake3/baseq3/demos/cut.dm_71", testing::demos::kOaDm1Cut, 10);
    controller.Form_Load();
    EXPECT_EQ(shell.iconTip, "Wrax") << "no demo came yet";
    controller.Icon_ContextMenu({0, 0});
    EXPECT_EQ(shell.offered.recentDemos,
              (std::vector<std::string>{item(1, cut, "oa_dm1, cut short"),
                                        item(2, older, "oa_dm1, 0:03")}))
        << "the demos on disk at start";

    const std::string q2 =
        plant("Quake2/baseq2/demos/ctf_09Jan00-211407.dm2", testing::demos::kBox5s, 0);
    controller.DemoFolders_Change(q2Demos);
    EXPECT_EQ(shell.iconTip, "Wrax\nLast demo: ctf_09Jan00-211407.dm2 (box, 0:04)");
    struct Step {
        const char* name;
        std::function<void()> before;
        size_t chosen;
        std::vector<std::string> offered;
        std::string shown;  // Explorer's folder and selection
    };
    const Step steps[] = {
        {"the new demo first",
         [] {},
         0,
         {item(1, q2, "box, 0:04"), item(2, cut, "oa_dm1, cut short"),
          item(3, older, "oa_dm1, 0:03")},
         q2Demos + " " + q2},
        {"an older one",
         [] {},
         2,
         {item(1, q2, "box, 0:04"), item(2, cut, "oa_dm1, cut short"),
          item(3, older, "oa_dm1, 0:03")},
         q3Demos + " " + older},
        {"one moved away is offered no more",
         [&] { std::filesystem::remove(temp.Native("Quake3/baseq3/demos/cut.dm_71")); },
         1,
         {item(1, q2, "box, 0:04"), item(2, older, "oa_dm1, 0:03")},
         q3Demos + " " + older},
    };
    shell.chosen = IconCommand::RecentDemo;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        shell.chosenRecent = step.chosen;
        TakeCalls();
        controller.Icon_ContextMenu({0, 0});
        EXPECT_EQ(shell.offered.recentDemos, step.offered);
        EXPECT_EQ(TakeCalls(), (Calls{"ChooseFromIconMenu", "ShowInExplorer " + step.shown}));
    }
}

TEST_F(ControllerTest, PickedFolderSetsStateAndBoxAndIsWrittenAtOnce) {
    controller.Form_Load();
    TakeCalls();
    temp.MakeFolder("Other Q2/baseq2");
    temp.Write("Other Q2/quake2.exe", "");
    shell.picked = temp.Win("Other Q2");
    std::string oldStop = temp.Read("Quake2/baseq2/wrax0.cfg");
    std::string startAtPass;
    environment.atNow = [&] { startAtPass = Start(); };
    controller.cmdQuake2_Click();
    EXPECT_EQ(TakeCalls(),
              (Calls{"Browse Please locate your Quake2 folder: from " + temp.Win("Quake2"),
                     "SetFolderBox Quake2 " + temp.Win("Other Q2"), "Now"}));
    // The old folder is no longer refreshed: its start script idles before the new folder's
    // pass, its stop script stays.
    EXPECT_EQ(startAtPass, testing::IdleScriptFile("Quake2"));
    EXPECT_EQ(Start(), testing::IdleScriptFile("Quake2"));
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax0.cfg"), oldStop);
    EXPECT_EQ(controller.State().CurrentGame, "Quake2");
    EXPECT_EQ(controller.State().Q2Folder, temp.Win("Other Q2\\"));
    EXPECT_EQ(controller.State().Q2Base, temp.Win("Other Q2\\baseq2\\"));
    EXPECT_NE(temp.Read("Other Q2/baseq2/wrax1.cfg").find("record \"ctf_09Jan00-211407\""),
              std::string::npos)
        << "the new folder does not wait for the next tick";
    EXPECT_EQ(shell.looks[IndexOf(Quake2())], EmblemLook::Colour);
    EXPECT_NE(shell.descriptions[IndexOf(Quake2())].find(temp.Win("Other Q2\\baseq2\\")),
              std::string::npos);
    EXPECT_EQ(temp.Read("app/wrax.ini").find("Other"), std::string::npos);

    environment.atNow = nullptr;
    shell.picked = "E:\\";
    controller.cmdQuake3_Click();
    EXPECT_EQ(TakeCalls(),
              (Calls{"Browse Please locate your Quake3 folder: from " + temp.Win("Quake3"),
                     "SetFolderBox Quake3 E:", "Now"}));
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax1.cfg"), testing::IdleScriptFile("Quake3"));
    EXPECT_EQ(controller.State().Q3Base, "E:\\baseq3\\");
    EXPECT_EQ(shell.looks[IndexOf(Quake3())], EmblemLook::Greyed);
}

// The old folder's live start script that cannot be made idle would record over its last demo:
// the emblem says so, and which file to delete, until the next pick.
TEST_F(ControllerTest, AnOldFolderWhoseStartScriptCannotBeIdledIsToldInTheEmblem) {
    controller.Form_Load();
    temp.MakeFolder("Other Q2/baseq2");
    temp.Write("Other Q2/quake2.exe", "");
    temp.SetReadOnly("Quake2/baseq2/wrax1.cfg");
    shell.picked = temp.Win("Other Q2");
    controller.cmdQuake2_Click();
    const std::string old = temp.Win("Quake2\\baseq2\\wrax1.cfg");
    EXPECT_NE(shell.descriptions[IndexOf(Quake2())].find(old), std::string::npos)
        << shell.descriptions[IndexOf(Quake2())];
    EXPECT_EQ(shell.looks[IndexOf(Quake2())], EmblemLook::Warning);

    temp.MakeFolder("Third Q2/baseq2");
    temp.Write("Third Q2/quake2.exe", "");
    shell.picked = temp.Win("Third Q2");
    controller.cmdQuake2_Click();
    EXPECT_EQ(shell.descriptions[IndexOf(Quake2())].find(old), std::string::npos);
    EXPECT_EQ(shell.looks[IndexOf(Quake2())], EmblemLook::Colour);
}

TEST_F(ControllerTest, PickingTheFolderInUseAgainKeepsItsScriptsLive) {
    controller.Form_Load();
    TakeCalls();
    // The same folder as Windows sees it: with or without its backslash, in any case.
    const std::string folder = temp.Win("Quake2");
    std::string upper = folder;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    std::string startAtPass;
    environment.atNow = [&] { startAtPass = Start(); };
    for (const std::string& picked : {folder, folder + "\\", upper}) {
        SCOPED_TRACE(picked);
        shell.picked = picked;
        controller.cmdQuake2_Click();
        Calls log = TakeCalls();
        EXPECT_EQ(log.back(), "Now");
        EXPECT_NE(startAtPass, testing::IdleScriptFile("Quake2"))
            << "the start script in use is not idled before the pass";
        EXPECT_NE(Start(), ScriptText(Quake2(), ScriptKind::Idle, ""))
            << "the start script in use stays live";
    }
    EXPECT_EQ(controller.State().Q2Folder, upper + "\\") << "kept as picked";
}

TEST_F(ControllerTest, ATickWhileBrowsingUsesTheFolderSetBefore) {
    controller.Form_Load();
    temp.MakeFolder("New/baseq2");
    temp.Write("New/quake2.exe", "");
    shell.picked = temp.Win("New");
    environment.now.second = 30;
    shell.duringBrowse = [this] {
        controller.tmrMakeConfig_Timer();
        EXPECT_FALSE(temp.Exists("New/baseq2/wrax1.cfg")) << "the tick wrote the old folder";
        EXPECT_NE(Start().find("record \"ctf_09Jan00-211430\""), std::string::npos);
    };
    TakeCalls();
    controller.cmdQuake2_Click();
    EXPECT_EQ(TakeCalls(),
              (Calls{"Browse Please locate your Quake2 folder: from " + temp.Win("Quake2"), "Now",
                     "SetFolderBox Quake2 " + temp.Win("New"), "Now"}));
    EXPECT_EQ(Start(), testing::IdleScriptFile("Quake2"));
    EXPECT_NE(temp.Read("New/baseq2/wrax1.cfg").find("record \"ctf_09Jan00-211430\""),
              std::string::npos);
    EXPECT_EQ(controller.State().DemoName, "ctf_09Jan00-211430");
    EXPECT_EQ(controller.State().Q2Folder, temp.Win("New\\"));
}

TEST_F(ControllerTest, CancelledOrPathlessBrowseChangesNothing) {
    controller.Form_Load();
    TakeCalls();
    for (std::optional<std::string> picked :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        shell.picked = picked;
        controller.cmdQuake3_Click();
        EXPECT_EQ(TakeCalls(),
                  Calls{"Browse Please locate your Quake3 folder: from " + temp.Win("Quake3")});
        EXPECT_EQ(controller.State().Q3Folder, temp.Win("Quake3\\"));
    }
}

TEST_F(ControllerTest, UnloadStopsSavesIdlesAndClosesOnce) {
    controller.Form_Load();
    std::string stop = temp.Read("Quake2/baseq2/wrax0.cfg");
    TakeCalls();
    shell.prefix = "  spaced  ";
    controller.Form_Unload();
    EXPECT_EQ(TakeCalls(), (Calls{"SaveSettings", "WriteIdleScripts", "CloseAllWindows"}));
    EXPECT_TRUE(controller.SettingsSaved());
    EXPECT_NE(temp.Read("app/wrax.ini").find("\r\nNamePrefix=  spaced  \r\n"), std::string::npos);
    EXPECT_EQ(Start(), testing::IdleScriptFile("Quake2"));
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax1.cfg"), testing::IdleScriptFile("Quake3"));
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax0.cfg"), stop);

    // The end of the log-on after the window was closed must not write anything again.
    temp.Write("Quake2/baseq2/wrax1.cfg", "after");
    controller.Form_Unload();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Start(), "after");
}

// A copy of Wrax's start script in a mod folder is Wrax's own: live at every pass, with no
// warning, and idle once Wrax closes.
TEST_F(ControllerTest, ACopyOfTheStartScriptIsKeptLiveAndIdledAtExit) {
    temp.MakeFolder("Quake3/cpma");
    temp.Write("Quake3/cpma/wrax1.cfg", testing::IdleScriptFile("Quake3"));
    controller.Form_Load();
    EXPECT_EQ(temp.Read("Quake3/cpma/wrax1.cfg"),
              testing::StartScriptFile("Quake3", "ctf_09Jan00-211407"));
    EXPECT_EQ(shell.iconLook, IconLook::Normal);
    environment.now.second = 17;
    controller.tmrMakeConfig_Timer();
    EXPECT_EQ(temp.Read("Quake3/cpma/wrax1.cfg"),
              testing::StartScriptFile("Quake3", "ctf_09Jan00-211417"));
    controller.Form_Unload();
    EXPECT_EQ(temp.Read("Quake3/cpma/wrax1.cfg"), testing::IdleScriptFile("Quake3"));
    EXPECT_FALSE(temp.Exists("Quake3/cpma/wrax0.cfg")) << "only what was there is kept";
    const PassResult& idled = controller.IdledAtExit();
    EXPECT_TRUE(idled.failed.empty());
    EXPECT_NE(
        std::find(idled.inPlace.begin(), idled.inPlace.end(), temp.Win("Quake3\\cpma\\wrax1.cfg")),
        idled.inPlace.end())
        << "the shutdown says what it idled";
}

// Another folder picked for the game: the old folder's copies are no longer kept, so they go
// idle at once, as its base folder's start script does.
TEST_F(ControllerTest, ACopyOfAFolderGivenUpIsIdledAtOnce) {
    temp.MakeFolder("Quake3/cpma");
    temp.Write("Quake3/cpma/wrax1.cfg", testing::IdleScriptFile("Quake3"));
    temp.MakeFolder("Other/baseq3");
    temp.Write("Other/quake3.exe", "");
    controller.Form_Load();
    ASSERT_EQ(temp.Read("Quake3/cpma/wrax1.cfg"),
              testing::StartScriptFile("Quake3", "ctf_09Jan00-211407"));
    shell.picked = temp.Win("Other");
    controller.cmdQuake3_Click();
    EXPECT_EQ(temp.Read("Quake3/cpma/wrax1.cfg"), testing::IdleScriptFile("Quake3"));
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax1.cfg"), testing::IdleScriptFile("Quake3"));
    EXPECT_EQ(temp.Read("Other/baseq3/wrax1.cfg"),
              testing::StartScriptFile("Quake3", "ctf_09Jan00-211407"));
}

TEST_F(ControllerTest, AnUnwritableSettingsFileIsReportedAndTheScriptsStillIdle) {
    controller.Form_Load();
    temp.SetReadOnly("app/wrax.ini");
    controller.Form_Unload();
    EXPECT_FALSE(controller.SettingsSaved());
    EXPECT_EQ(Start(), testing::IdleScriptFile("Quake2"));
}

TEST_F(ControllerTest, EveryStepOfTheShutdownRunsWhenOneFails) {
    for (const std::string step : {"SaveSettings", "WriteIdleScripts", "CloseAllWindows"}) {
        SCOPED_TRACE(step);
        Controller fresh{shell, shell, environment};
        fresh.Form_Load();
        // A prefix of this round's own, to tell its save from an earlier one.
        shell.prefix = step + "_";
        calls.clear();
        shell.failing = environment.failing = step;
        EXPECT_THROW(fresh.Form_Unload(), std::bad_alloc) << "the failure is passed on";
        shell.failing = environment.failing = "";
        EXPECT_EQ(calls, (Calls{"SaveSettings", "WriteIdleScripts", "CloseAllWindows"}));
        EXPECT_EQ(temp.Read("app/wrax.ini").find("NamePrefix=" + step + "_") != std::string::npos,
                  step != "SaveSettings");
        EXPECT_EQ(Start() == testing::IdleScriptFile("Quake2"), step != "WriteIdleScripts");
    }
}

TEST_F(ControllerTest, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    // The player's file, read once it can be, at a pass or at close; meanwhile the defaults
    // are shown and the problem is told in the emblems and the icon.
    struct Case {
        const char* name;
        bool readableAtPass;
        bool readableAtClose;
        const char* typedFormat;  // nullptr: the player typed nothing
        const char* savedFormat;  // nullptr: the file is left as it is
    };
    const Case cases[] = {
        {"held until after the close", false, false, nullptr, nullptr},
        {"held until after the close, a format typed", false, false, "yyyy", nullptr},
        {"readable at the next pass", true, true, nullptr, "ddmmmyy-hhnnss"},
        {"readable at close, a format typed", false, true, "yyyy", "yyyy"},
    };
    const std::string file =
        "NamePrefix=ctf_\r\nNameFormat=ddmmmyy-hhnnss\r\nQ2Folder=" + temp.Win("Quake2\\") +
        "\r\nQ3Folder=" + temp.Win("Quake3\\") + "\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        temp.Write("app/wrax.ini", file);
        temp.Write("Quake2/baseq2/wrax1.cfg", "");
        environment.settingsHeld = true;
        Controller fresh{shell, shell, environment};
        fresh.Form_Load();
        EXPECT_EQ(shell.prefix, "");
        EXPECT_EQ(fresh.State().Q2Folder, AppState{}.Q2Folder);
        EXPECT_EQ(Start(), "") << "no scripts in a folder the player did not pick";
        for (const std::string& description : shell.descriptions) {
            EXPECT_NE(description.find(UnreadSettingsLine(temp.Win("app\\wrax.ini"))),
                      std::string::npos)
                << description;
        }
        EXPECT_EQ(shell.iconLook, IconLook::Warning);
        EXPECT_EQ(shell.iconTip, UnreadSettingsTip());

        if (c.typedFormat != nullptr) {
            shell.format = c.typedFormat;
        }
        environment.settingsHeld = !c.readableAtPass;
        fresh.tmrMakeConfig_Timer();
        if (c.readableAtPass) {
            EXPECT_EQ(shell.prefix, "ctf_");
            EXPECT_EQ(fresh.State().Q2Folder, temp.Win("Quake2\\"));
            EXPECT_NE(Start().find("record \"ctf_"), std::string::npos);
            EXPECT_EQ(shell.iconLook, IconLook::Normal);
            EXPECT_EQ(shell.descriptions[0].find("settings file"), std::string::npos);
        }

        environment.settingsHeld = !c.readableAtClose;
        fresh.Form_Unload();
        EXPECT_EQ(fresh.SettingsSaved(), c.savedFormat != nullptr);
        if (c.savedFormat == nullptr) {
            EXPECT_EQ(temp.Read("app/wrax.ini"), file);
        } else {
            // What the player did not change comes from the file, what the player typed stays.
            std::string saved = temp.Read("app/wrax.ini");
            EXPECT_NE(saved.find("\r\nNamePrefix=ctf_\r\nNameFormat=" + std::string(c.savedFormat) +
                                 "\r\nQ2Folder=" + temp.Win("Quake2\\") + "\r\n"),
                      std::string::npos)
                << saved;
            EXPECT_EQ(Start(), testing::IdleScriptFile("Quake2"));
        }
        shell.prefix = shell.format = "";
    }
}

TEST_F(ControllerTest, TheEndOfTheSessionDuringReadyLeavesIdleScriptsAndNoIcon) {
    // Adding the icon is a call into another process, during which Windows may deliver the
    // end of the session: the whole shutdown runs inside Ready.
    shell.duringAddIcon = [this] { controller.Form_Unload(); };
    controller.Form_Load();
    Calls log = TakeCalls();
    Calls tail(std::find(log.begin(), log.end(), "AddIcon"), log.end());
    EXPECT_EQ(tail, (Calls{"AddIcon", "SaveSettings", "WriteIdleScripts", "CloseAllWindows"}))
        << "nothing is written or shown after the shutdown";
    EXPECT_EQ(Start(), testing::IdleScriptFile("Quake2"));

    controller.cmdReady_Click();
    controller.tmrMakeConfig_Timer();
    controller.DemoFolders_Change(temp.Win("Quake3\\"));
    controller.App_StartAgain();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_EQ(Start(), testing::IdleScriptFile("Quake2"));
}

TEST_F(ControllerTest, ANewDemoWhateverItsNameGetsTheNextRecordingANewName) {
    temp.MakeFolder("Quake3/baseq3/demos");
    controller.Form_Load();
    TakeCalls();
    const std::string demos = temp.Win("Quake3\\baseq3\\demos\\");
    controller.DemoFolders_Change(demos);
    EXPECT_TRUE(TakeCalls().empty()) << "a change that is not a demo writes nothing";

    struct Case {
        const char* file;
        const char* name;
    };
    const Case cases[] = {
        {"Quake3/baseq3/demos/ctf_09Jan00-211407.dm_68", "ctf_09Jan00-211407-2"},
        // Written by a client under another name than the script's: that one is taken all the
        // same.
        {"Quake3/baseq3/demos/ctf_09Jan00-211407_2.dm_68", "ctf_09Jan00-211407-3"},
    };
    for (const Case& c : cases) {
        temp.Write(c.file, "");
        controller.DemoFolders_Change(demos);
        EXPECT_EQ(TakeCalls(), Calls{"Now"}) << c.file;
        EXPECT_EQ(controller.State().DemoName, c.name);
        EXPECT_NE(Start().find("record \"" + std::string(c.name) + "\""), std::string::npos);
        EXPECT_EQ(shell.preview, c.name);
    }
    for (const GameInfo& game : kGames) {
        const WatchTarget root = {controller.State().*game.folder, false, WatchFor::NewFolders,
                                  IndexOf(game)};
        EXPECT_TRUE(
            std::any_of(shell.watched.begin(), shell.watched.end(),
                        [&](const WatchTarget& target) { return target.SameNotification(root); }))
            << "the game folders are watched";
    }
}

TEST_F(ControllerTest, ANewFolderIsWatchedAtOnceAndWhatIsLeftOutIsTold) {
    controller.Form_Load();
    const std::array<std::string, kGameCount> plain = shell.descriptions;
    TakeCalls();
    // More mod folders than there are watches, all of Quake 2's.
    for (size_t mod = 0; mod < kMaxWatchedFolders; ++mod) {
        temp.MakeFolder("Quake2/mod" + std::to_string(mod));
    }
    controller.DemoFolders_Change(temp.Win("Quake2\\"));
    EXPECT_TRUE(TakeCalls().empty()) << "new folders write nothing";
    EXPECT_EQ(shell.watched.size(), kMaxWatchedFolders);
    // Two game folders, and two base folders without demos folders yet, come first.
    EXPECT_EQ(shell.descriptions[0], plain[0] + "\r\n" + UnwatchedFoldersLine(4));
    EXPECT_EQ(shell.descriptions[1], plain[1]);
}

#ifndef _WIN32
// Counted in the POSIX stand-in for the file system.
TEST_F(ControllerTest, APassAsksForEachGamesProgramOnceAndANotificationNotAtAll) {
    temp.MakeFolder("Quake3/baseq3/demos");
    temp.MakeFolder("Quake3/cpma");
    controller.Form_Load();
    const std::string demos = temp.Win("Quake3\\baseq3\\demos\\");
    const std::string base = temp.Win("Quake3\\baseq3\\");
    struct Case {
        const char* what;
        std::function<void()> act;
        size_t fileChecks;  // each game's program: the mod's scripts are found in its listing
        bool watchesDemos;
    };
    const Case cases[] = {
        {"a tick", [&] { controller.tmrMakeConfig_Timer(); }, 2, true},
        {"nothing new in the demos folder", [&] { controller.DemoFolders_Change(demos); }, 0, true},
        // As the Recycle Bin does, and the game at its next recording.
        {"the demos folder moved away",
         [&] {
             std::filesystem::rename(temp.Native("Quake3/baseq3/demos"), temp.Native("bin"));
             controller.DemoFolders_Change(base);
         },
         0, false},
        {"the demos folder made again",
         [&] {
             temp.MakeFolder("Quake3/baseq3/demos");
             controller.DemoFolders_Change(base);
         },
         0, true},
        {"a demo in it",
         [&] {
             temp.Write("Quake3/baseq3/demos/duel.dm_68", "");
             controller.DemoFolders_Change(demos);
         },
         2, true},
    };
    const WatchTarget ofDemos = {demos, false, WatchFor::NewFiles, 1};
    for (const Case& c : cases) {
        const size_t before = platform::testing::Calls().fileChecks;
        c.act();
        EXPECT_EQ(platform::testing::Calls().fileChecks - before, c.fileChecks) << c.what;
        EXPECT_EQ(std::count_if(
                      shell.watched.begin(), shell.watched.end(),
                      [&](const WatchTarget& target) { return target.SameNotification(ofDemos); }),
                  c.watchesDemos ? 1 : 0)
            << c.what;
    }
}
#endif

TEST_F(ControllerTest, EveryPassShowsEachGamesStateAndAFailureInTheIcon) {
    std::filesystem::remove(temp.Native("Quake2/quake2.exe"));
    temp.Write("Quake3/baseq3/wrax1.cfg", "held");
    temp.SetReadOnly("Quake3/baseq3/wrax1.cfg");
    controller.Form_Load();
    EXPECT_EQ(shell.looks,
              (std::array<EmblemLook, kGameCount>{EmblemLook::Greyed, EmblemLook::Warning}));
    EXPECT_EQ(shell.iconLook, IconLook::Warning);
    EXPECT_EQ(shell.iconTip, "Wrax: cannot write Quake 3 scripts");
    EXPECT_NE(shell.descriptions[1].find(temp.Win("Quake3\\baseq3\\wrax1.cfg")), std::string::npos)
        << shell.descriptions[1];

    std::filesystem::permissions(temp.Native("Quake3/baseq3/wrax1.cfg"),
                                 std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
#ifdef _WIN32
    SetFileAttributesA(temp.Win("Quake3\\baseq3\\wrax1.cfg").c_str(), FILE_ATTRIBUTE_NORMAL);
#endif
    controller.tmrMakeConfig_Timer();
    EXPECT_EQ(shell.looks,
              (std::array<EmblemLook, kGameCount>{EmblemLook::Greyed, EmblemLook::Colour}));
    EXPECT_EQ(shell.iconLook, IconLook::Normal);
    EXPECT_EQ(shell.iconTip, "Wrax");
}

TEST_F(ControllerTest, WhatWouldLoseARecordingWarnsInTheEmblemAndTheIcon) {
    controller.Form_Load();
    const std::array<std::string, kGameCount> plain = shell.descriptions;
    const struct {
        const char* name;
        std::function<void()> make;
        GameChecks found;
    } cases[] = {
        {"a stray script in a mod folder",
         [this] {
             temp.MakeFolder("Quake3/cpma");
             temp.Write("Quake3/cpma/wrax1.cfg", "");
         },
         {{{temp.Win("Quake3\\cpma\\wrax1.cfg"), nullptr, "cpma"}}, {}}},
        // Told by the watch, as while the game records: the room is asked again at once.
        {"a drive short of room",
         [this] {
             environment.lowRoomFolder = temp.Win("Quake3\\");
             controller.DemoFolders_Change(temp.Win("Quake3\\"));
         },
         {{}, {{DriveOf(temp.Win("Quake3\\")), FakeEnvironment::kLowRoomBytes}}}},
    };
    // Under Wine both games are on drive C:, where the room is short for both.
    const bool oneDrive = DriveOf(temp.Win("Quake2\\")) == DriveOf(temp.Win("Quake3\\"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        controller.tmrMakeConfig_Timer();
        const bool quake2Too = oneDrive && environment.lowRoomFolder.has_value();
        EXPECT_EQ(shell.looks,
                  (std::array<EmblemLook, kGameCount>{
                      quake2Too ? EmblemLook::Warning : EmblemLook::Colour, EmblemLook::Warning}))
            << "the warning look, though the scripts were written";
        EXPECT_EQ(shell.descriptions[0],
                  plain[0] + (quake2Too ? ChecksText(Quake2(), c.found) : ""));
        EXPECT_EQ(shell.descriptions[1], plain[1] + ChecksText(Quake3(), c.found));
        EXPECT_EQ(shell.iconLook, IconLook::Warning);
        EXPECT_EQ(shell.iconTip, quake2Too ? "Wrax: Quake 2 and Quake 3 may lose a recording"
                                           : "Wrax: Quake 3 may lose a recording");

        std::filesystem::remove(temp.Native("Quake3/cpma/wrax1.cfg"));
        environment.lowRoomFolder.reset();
        controller.DemoFolders_Change(temp.Win("Quake3\\"));
        controller.tmrMakeConfig_Timer();
        EXPECT_EQ(shell.looks,
                  (std::array<EmblemLook, kGameCount>{EmblemLook::Colour, EmblemLook::Colour}));
        EXPECT_EQ(shell.descriptions, plain);
        EXPECT_EQ(shell.iconLook, IconLook::Normal);
    }
}

TEST_F(ControllerTest, TheRoomOnADriveIsAskedOnceAMinuteAndAtOnceAfterAChange) {
    controller.Form_Load();
    // Once for each drive the games are on: natively, where paths have no drive, each game's.
    const size_t drives = environment.freeBytesAsked;
    ASSERT_GT(drives, 0u);
    const struct {
        const char* what;
        std::function<void()> act;
        bool asked;
    } cases[] = {
        {"a tick the same minute", [&] { controller.tmrMakeConfig_Timer(); }, false},
        {"a tick 52 seconds on",
         [&] {
             environment.now.second += 52;
             controller.tmrMakeConfig_Timer();
         },
         false},
        {"a tick a minute on",
         [&] {
             environment.now.minute += 1;
             controller.tmrMakeConfig_Timer();
         },
         true},
        {"a change in a watched folder, then a tick",
         [&] {
             controller.DemoFolders_Change(temp.Win("Quake2\\"));
             controller.tmrMakeConfig_Timer();
         },
         true},
        {"the clock set back",
         [&] {
             environment.now.hour -= 1;
             controller.tmrMakeConfig_Timer();
         },
         true},
    };
    for (const auto& c : cases) {
        const size_t before = environment.freeBytesAsked;
        c.act();
        EXPECT_EQ(environment.freeBytesAsked - before, c.asked ? drives : 0) << c.what;
    }
}

// A run that never ended left its start script live: the start tells it in that game's emblem,
// which warns with the icon, until the player presses Ready.
TEST_F(ControllerTest, ALiveStartScriptLeftBehindIsToldInTheEmblemUntilReady) {
    const std::string name = "ctf_08Jan00-233000";
    const std::string demo = "Quake3/baseq3/demos/" + name + ".dm_68";
    const struct {
        const char* what;
        std::string script;
        bool demoSince;
        bool told;
    } cases[] = {
        {"the idle script of a clean exit", testing::IdleScriptFile("Quake3"), false, false},
        {"a live script", testing::StartScriptFile("Quake3", name), false, true},
        {"a live script and a demo of its name since", testing::StartScriptFile("Quake3", name),
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp.Write("Quake3/baseq3/wrax1.cfg", c.script);
        temp.SetChangedLongAgo("Quake3/baseq3/wrax1.cfg");
        std::filesystem::remove_all(temp.Native("Quake3/baseq3/demos"));
        if (c.demoSince) {
            temp.MakeFolder("Quake3/baseq3/demos");
            temp.Write(demo, "demo");
        }
        Controller fresh{shell, shell, environment};
        fresh.Form_Load();
        EXPECT_NE(temp.Read("Quake3/baseq3/wrax1.cfg"), c.script) << "the first pass wrote";
        const std::string told = shell.descriptions[1];
        // Warned from startup: a start in the notification area shows only the icon.
        EXPECT_EQ(shell.looks[1], c.told ? EmblemLook::Warning : EmblemLook::Colour);
        EXPECT_EQ(shell.iconLook, c.told ? IconLook::Warning : IconLook::Normal);
        EXPECT_EQ(shell.looks[0], EmblemLook::Colour);

        fresh.cmdReady_Click();
        const std::string plain = shell.descriptions[1];
        EXPECT_EQ(shell.looks[1], EmblemLook::Colour);
        EXPECT_EQ(shell.iconLook, IconLook::Normal);
        // Idle again, or the next round would find Quake 2's live script left behind.
        fresh.Form_Unload();
        if (!c.told) {
            EXPECT_EQ(told, plain);
            continue;
        }
        const std::vector<std::string> changed =
            c.demoSince ? std::vector<std::string>{temp.Win(demo)} : std::vector<std::string>{};
        EXPECT_EQ(told,
                  plain + LeftLiveText(LeftLiveScript{temp.Win("Quake3\\baseq3\\wrax1.cfg"),
                                                      testing::LongAgoHere(), name, changed}));
        Controller next{shell, shell, environment};
        next.Form_Load();
        EXPECT_EQ(shell.descriptions[1], plain) << "a clean exit left nothing to tell";
        next.Form_Unload();
    }
}

TEST_F(ControllerTest, FoldersLeftUnwatchedAreToldInThatGamesEmblemOnly) {
    controller.Form_Load();
    const std::array<std::string, kGameCount> plain = shell.descriptions;
    // Watches the system could not set up: Quake 3's folder and its base folder, which has no
    // demos folder yet.
    shell.refused = {false, true};
    controller.tmrMakeConfig_Timer();
    EXPECT_EQ(shell.descriptions[0], plain[0]);
    EXPECT_EQ(shell.descriptions[1], plain[1] + "\r\n" + UnwatchedFoldersLine(2))
        << "the state's own text kept word for word";

    shell.refused = {};
    controller.tmrMakeConfig_Timer();
    EXPECT_EQ(shell.descriptions, plain);
}

// The same program twice, on folders of its own, the one asked for a preview between its passes
// and the other not: every pass after it must come out alike.
TEST(ControllerPreview, APreviewBetweenPassesLeavesTheNextPassAsItWouldBe) {
    auto run = [](bool preview) {
        testing::InstalledGames games;
        games.temp.MakeFolder("Quake3/baseq3/demos");
        games.temp.MakeFolder("app");
        games.temp.Write("app/wrax.ini",
                         "NamePrefix=ctf_\r\nQ2Folder=" + games.temp.Win("Quake2\\") +
                             "\r\nQ3Folder=" + games.temp.Win("Quake3\\") + "\r\n");
        Calls calls;
        FakeShell shell{calls};
        FakeEnvironment environment{calls};
        environment.folder = games.temp.Win("app");
        Controller controller{shell, shell, environment};
        // Unwatched, every folder is asked again at each look: a preview that looked would see the
        // demo before the watch's news does.
        shell.refused = {true, true};
        controller.Form_Load();
        // The player types into a box and takes it back before the next pass: the preview
        // shows another name, which reaches neither the state nor a script.
        auto typeAndUndo = [&](std::string& box, const char* typed, void (Controller::*change)()) {
            const std::string shown = box;
            const std::string name = controller.State().DemoName;
            box = typed;
            (controller.*change)();
            EXPECT_NE(shell.preview, name) << typed;
            EXPECT_EQ(controller.State().DemoName, name) << typed;
            box = shown;
            (controller.*change)();
        };
        // The game records under a name of its client's own, and then the player types.
        games.temp.Write("Quake3/baseq3/demos/Ctf_Duel.dm_68", "");
        if (preview) {
            typeAndUndo(shell.prefix, "duel_", &Controller::txtPrefix_Change);
        }
        // The watch tells of the demo: the start script moves on at once.
        controller.DemoFolders_Change(games.temp.Win("Quake3\\baseq3\\demos\\"));
        const std::string told = games.temp.Read("Quake3/baseq3/wrax1.cfg");
        if (preview) {
            typeAndUndo(shell.format, "hh.nn", &Controller::txtFormat_Change);
        }
        controller.tmrMakeConfig_Timer();
        std::string tip = shell.iconTip;
        return std::tuple{controller.State().DemoName, tip,
                          games.temp.Read("Quake3/baseq3/wrax1.cfg"), told};
    };
    const auto plain = run(false);
    EXPECT_EQ(std::get<0>(plain), "ctf_09Jan00-211407-2") << "the name the game was given is taken";
    EXPECT_NE(std::get<3>(plain).find("record \"ctf_09Jan00-211407-2\""), std::string::npos)
        << "moved on when the watch told of the demo";
    EXPECT_NE(std::get<1>(plain).find("Ctf_Duel.dm_68"), std::string::npos) << std::get<1>(plain);
    EXPECT_EQ(run(true), plain);
}

TEST_F(ControllerTest, ThePreviewFollowsWhatIsTyped) {
    controller.Form_Load();
    shell.format = "match yyyy";
    controller.txtFormat_Change();
    // The month, literal a, t and c, and the hour: the letters show what they do at once.
    EXPECT_EQ(shell.preview, "ctf_1atc21 2000");
    shell.prefix = "";
    controller.txtPrefix_Change();
    EXPECT_EQ(shell.preview, "1atc21 2000");
    EXPECT_EQ(Start().find("match"), std::string::npos) << "typing writes nothing";
}

TEST_F(ControllerTest, WithoutAUsableProgramFolderNoSettingsFileIsReadOrWritten) {
    environment.folder.reset();
    controller.Form_Load();
    EXPECT_EQ(controller.State().NamePrefix, "") << "the settings were not read";
    controller.Form_Unload();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "LoadSettings") +
                  std::count(calls.begin(), calls.end(), "SaveSettings"),
              0);
    EXPECT_FALSE(controller.SettingsSaved());
}

TEST_F(ControllerTest, OnlyAFirstStartLooksWhereTheStoresPutTheGames) {
    struct Case {
        const char* name;
        bool settingsFile;
        bool programFolder;
        bool looksUp;
    };
    const Case cases[] = {
        {"a settings file wins", true, true, false},
        {"the first start", false, true, true},
        {"no settings file can be kept", false, false, true},
    };
    for (const Case& c : cases) {
        TempFolder app;
        app.MakeFolder("q3store/baseq3");
        app.Write("q3store/quake3.exe", "");
        if (c.settingsFile) {
            app.Write("wrax.ini", "Q3Folder=" + temp.Win("Quake3\\") + "\r\n");
        }
        environment.folder = c.programFolder ? std::optional(app.Win()) : std::nullopt;
        environment.storeFolder = app.Win("q3store\\");
        calls.clear();
        Controller fresh{shell, shell, environment};
        fresh.Form_Load();

        std::string shown = c.looksUp ? app.Win("q3store") : temp.Win("Quake3");
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "FindStoreInstalls"), c.looksUp ? 1 : 0)
            << c.name;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetFolderBox Quake3 " + shown), 1)
            << c.name;
        EXPECT_EQ(fresh.State().Q3Base, shown + "\\baseq3\\") << c.name;
    }
}

TEST_F(ControllerTest, StartingAgainRestoresTheWindow) {
    controller.Form_Load();
    TakeCalls();
    controller.App_StartAgain();
    EXPECT_EQ(TakeCalls(), (Calls{"SetMainNormal", "ShowMain", "RemoveIcon"}));
}

}  // namespace
}  // namespace wrax
