#include "controller.h"

#include <gtest/gtest.h>

#include <functional>

#include "temp_folder.h"
#include "texts.h"

namespace wrax {
namespace {

using testing::TempFolder;
using Calls = std::vector<std::string>;

// Records every request in order and answers from its own fields, as the windows would.
class FakeShell : public ShellOps {
  public:
    std::string ExecutableFolder() override { return folder; }
    Moment Now() override { return now; }
    void SetInstructions(const std::string& text) override {
        instructions = text;
        calls.push_back("SetInstructions");
    }
    std::string ReadPrefix() override { return prefix; }
    std::string ReadFormat() override { return format; }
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
    void ShowMain() override { calls.push_back("ShowMain"); }
    void HideMain() override { calls.push_back("HideMain"); }
    void SetMainNormal() override { calls.push_back("SetMainNormal"); }
    bool IsHelpVisible() override { return helpVisible; }
    void CloseHelp() override {
        helpVisible = false;
        calls.push_back("CloseHelp");
    }
    void AddIcon() override { calls.push_back("AddIcon"); }
    void RemoveIcon() override { calls.push_back("RemoveIcon"); }
    std::optional<std::string> BrowseForFolder(const std::string& title) override {
        calls.push_back("Browse " + title);
        if (duringBrowse) {
            duringBrowse();
        }
        return picked;
    }
    void StopTimer() override { calls.push_back("StopTimer"); }
    void CloseAllWindows() override { calls.push_back("CloseAllWindows"); }

    Calls TakeCalls() { return std::exchange(calls, {}); }

    std::string folder;
    Moment now = {2000, 1, 9, 21, 14, 7};
    std::string instructions, prefix, format;
    bool helpVisible = false;
    std::optional<std::string> picked;
    // Runs while the modal browser is open, as a timer tick would.
    std::function<void()> duringBrowse;
    Calls calls;
};

// The program's folder with a settings file pointing at two installed games.
class ControllerTest : public ::testing::Test {
  protected:
    ControllerTest() {
        temp.MakeFolder("app");
        temp.MakeFolder("Quake2/baseq2");
        temp.MakeFolder("Quake3/baseq3");
        temp.Write("Quake2/quake2.exe", "");
        temp.Write("Quake3/quake3.exe", "");
        temp.Write("app/wrax.ini", "NamePrefix=ctf_\r\nQ2Folder=" + temp.Win("Quake2\\") +
                                       "\r\nQ3Folder=" + temp.Win("Quake3\\") + "\r\n");
        shell.folder = temp.Win("app");  // without its backslash, as the platform may give it
    }

    std::string Start() { return temp.Read("Quake2/baseq2/wrax1.cfg"); }

    TempFolder temp;
    FakeShell shell;
    Controller controller{shell};
};

TEST_F(ControllerTest, StartupLoadsSettingsGetsReadyAndShowsTheWindow) {
    controller.Form_Load();
    EXPECT_EQ(
        shell.TakeCalls(),
        (Calls{"SetInstructions", "SetPrefix ctf_", "SetFormat ddmmmyy-hhnnss",
               "SetFolderBox Quake2 " + temp.Win("Quake2"),
               "SetFolderBox Quake3 " + temp.Win("Quake3"), "HideMain", "AddIcon", "ShowMain"}));
    EXPECT_EQ(shell.instructions, InstructionsText());
    EXPECT_EQ(controller.State().AppFolder, temp.Win("app\\"));
    EXPECT_EQ(controller.State().DemoName, "ctf_09Jan00-211407");
    EXPECT_EQ(controller.LastPass().written.size(), 4u);
    EXPECT_NE(Start().find("record \"ctf_09Jan00-211407\""), std::string::npos);

    controller.Form_Activate();
    EXPECT_EQ(shell.TakeCalls(), Calls{"FocusReady"});
}

TEST_F(ControllerTest, ReadyClosesHelpHidesAddsTheIconAndWritesAtOnce) {
    controller.Form_Load();
    shell.TakeCalls();
    shell.helpVisible = true;
    shell.now.second = 9;
    controller.cmdReady_Click();
    EXPECT_EQ(shell.TakeCalls(), (Calls{"CloseHelp", "HideMain", "AddIcon"}));
    EXPECT_EQ(controller.State().DemoName, "ctf_09Jan00-211409");

    controller.cmdReady_Click();
    EXPECT_EQ(shell.TakeCalls(), (Calls{"HideMain", "AddIcon"}));
}

TEST_F(ControllerTest, TickWritesWithWhatTheBoxesShowNow) {
    controller.Form_Load();
    shell.TakeCalls();
    shell.prefix = "duel_";
    shell.format = "hh.nn.ss";
    shell.now.second = 17;
    controller.tmrMakeConfig_Timer();
    EXPECT_TRUE(shell.TakeCalls().empty()) << "a tick touches no window";
    EXPECT_NE(Start().find("record \"duel_21.14.17\""), std::string::npos);
}

TEST_F(ControllerTest, OnlyAButtonReleaseOnTheIconRestores) {
    controller.Form_Load();
    shell.TakeCalls();
    for (unsigned ignored : {0x0200u, 0x0201u, 0x0203u, 0x0204u, 0x0206u, 0x0207u, 0x0208u}) {
        controller.Icon_Notify(ignored);
    }
    EXPECT_TRUE(shell.TakeCalls().empty());
    for (unsigned release : {0x0202u, 0x0205u}) {
        controller.Icon_Notify(release);
        EXPECT_EQ(shell.TakeCalls(), (Calls{"SetMainNormal", "ShowMain", "RemoveIcon"}));
    }
}

TEST_F(ControllerTest, PickedFolderSetsStateAndBoxButNoFileUntilLater) {
    controller.Form_Load();
    shell.TakeCalls();
    temp.MakeFolder("Other Q2/baseq2");
    temp.Write("Other Q2/quake2.exe", "");
    shell.picked = temp.Win("Other Q2");
    controller.cmdQuake2_Click();
    EXPECT_EQ(shell.TakeCalls(), (Calls{"Browse Please locate your Quake2 folder:",
                                        "SetFolderBox Quake2 " + temp.Win("Other Q2")}));
    EXPECT_EQ(controller.State().CurrentGame, "Quake2");
    EXPECT_EQ(controller.State().Q2Folder, temp.Win("Other Q2\\"));
    EXPECT_EQ(controller.State().Q2Base, temp.Win("Other Q2\\baseq2\\"));
    EXPECT_FALSE(temp.Exists("Other Q2/baseq2/wrax1.cfg"));
    EXPECT_EQ(temp.Read("app/wrax.ini").find("Other"), std::string::npos);

    controller.tmrMakeConfig_Timer();
    EXPECT_TRUE(temp.Exists("Other Q2/baseq2/wrax1.cfg"));

    shell.picked = "E:\\";
    controller.cmdQuake3_Click();
    EXPECT_EQ(shell.TakeCalls(),
              (Calls{"Browse Please locate your Quake3 folder:", "SetFolderBox Quake3 E:"}));
    EXPECT_EQ(controller.State().Q3Base, "E:\\baseq3\\");
}

TEST_F(ControllerTest, ATickWhileBrowsingUsesTheFolderSetBefore) {
    controller.Form_Load();
    temp.MakeFolder("New/baseq2");
    temp.Write("New/quake2.exe", "");
    shell.picked = temp.Win("New");
    shell.now.second = 30;
    shell.duringBrowse = [this] { controller.tmrMakeConfig_Timer(); };
    controller.cmdQuake2_Click();
    EXPECT_NE(Start().find("211430"), std::string::npos) << "the tick wrote the old folder";
    EXPECT_FALSE(temp.Exists("New/baseq2/wrax1.cfg"));
    EXPECT_EQ(controller.State().Q2Folder, temp.Win("New\\"));
}

TEST_F(ControllerTest, CancelledOrPathlessBrowseChangesNothing) {
    controller.Form_Load();
    shell.TakeCalls();
    for (std::optional<std::string> picked :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        shell.picked = picked;
        controller.cmdQuake3_Click();
        EXPECT_EQ(shell.TakeCalls(), Calls{"Browse Please locate your Quake3 folder:"});
        EXPECT_EQ(controller.State().Q3Folder, temp.Win("Quake3\\"));
    }
}

TEST_F(ControllerTest, UnloadStopsSavesIdlesAndClosesOnce) {
    controller.Form_Load();
    std::string stop = temp.Read("Quake2/baseq2/wrax0.cfg");
    shell.TakeCalls();
    shell.prefix = "  spaced  ";
    controller.Form_Unload();
    EXPECT_EQ(shell.TakeCalls(), (Calls{"StopTimer", "CloseAllWindows"}));
    EXPECT_TRUE(controller.SettingsSaved());
    EXPECT_NE(temp.Read("app/wrax.ini").find("\r\nNamePrefix=  spaced  \r\n"), std::string::npos);
    EXPECT_EQ(Start(), ScriptText(Quake2(), ScriptKind::Idle, ""));
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax1.cfg"), ScriptText(Quake3(), ScriptKind::Idle, ""));
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax0.cfg"), stop);

    // The end of the log-on after the window was closed must not write anything again.
    temp.Write("Quake2/baseq2/wrax1.cfg", "after");
    controller.Form_Unload();
    EXPECT_TRUE(shell.TakeCalls().empty());
    EXPECT_EQ(Start(), "after");
}

TEST_F(ControllerTest, AnUnwritableSettingsFileIsReportedAndTheScriptsStillIdle) {
    controller.Form_Load();
    temp.SetReadOnly("app/wrax.ini");
    controller.Form_Unload();
    EXPECT_FALSE(controller.SettingsSaved());
    EXPECT_EQ(Start(), ScriptText(Quake2(), ScriptKind::Idle, ""));
}

}  // namespace
}  // namespace wrax
