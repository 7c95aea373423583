// Picking a game folder in the browser: the new folder's scripts and emblem come at once, and the
// folder in use picked again, spelt in another case, stays live.
#include <windows.h>

#include "ansi_text.h"
#include "control_ids.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

class FolderPick : public WraxApp {
  protected:
    // No tick comes while a test runs: what the scripts hold then, the pick wrote. The first
    // comes an interval after the program started at the earliest.
    FolderPick() { refreshIntervalMs_ = 60 * 60 * 1000; }

    // In the game's browser, selects the folder `names` lead to from beside the current one, or
    // keeps the current one when there are none, and presses OK.
    void Pick(const GameSetup& game, const std::vector<std::string>& names) const {
        Click(game.browseButton);
        HWND browser = WaitForBrowser();
        ASSERT_NE(browser, nullptr) << "no folder browser";
        const std::string current = game.folder.substr(0, game.folder.size() - 1);
        ASSERT_TRUE(WaitUntil([&] { return EqualIgnoringCase(SelectedName(browser), current); }))
            << "opened at " << SelectedName(browser);
        if (!names.empty()) {
            ASSERT_TRUE(SelectBeside(browser, names));
        }
        PostMessageA(GetDlgItem(browser, IDOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
    }
};

TEST_F(FolderPick, TheNewFolderGetsItsScriptsAndEmblemAtOnce) {
    const GameSetup& game = Games()[1];
    temp_.MakeFolder("chosen\\Quake3\\baseq3");
    Write("chosen\\Quake3\\quake3.exe", "");
    const ULONGLONG launched = GetTickCount64();
    ASSERT_TRUE(Start());

    ASSERT_NO_FATAL_FAILURE(Pick(game, {"chosen", "Quake3"}));
    const std::string base = "chosen\\Quake3\\baseq3\\";
    EXPECT_TRUE(WaitUntil(
        [&] { return Exists(base + kStartScriptName) && Exists(base + kStopScriptName); }, 1000));
    const std::string name = DemoNameIn(Read(base + kStartScriptName));
    CheckScriptsFor(game.game, Read(base + kStartScriptName), Read(base + kStopScriptName), name);
    EXPECT_NE(ToolTipOf(Control(imgQuake3)).find(Path(base)), std::string::npos)
        << ToolTipOf(Control(imgQuake3));
    EXPECT_LT(GetTickCount64() - launched, RefreshIntervalMs()) << "a tick may have written them";
}

TEST_F(FolderPick, TheFolderInUsePickedInAnotherCaseStaysLive) {
    const GameSetup& game = Games()[1];
    // The settings name the folder as the user once typed it; the browser gives it as it is on
    // the disk.
    Write("wrax.ini", SettingsFile("", "ddmmmyy-hhnnss", Path("q2\\"), Path("Q3\\")));
    const ULONGLONG launched = GetTickCount64();
    ASSERT_TRUE(Start());
    ASSERT_EQ(Text(game.box), Path("Q3"));

    ASSERT_NO_FATAL_FAILURE(Pick(game, {}));
    ASSERT_TRUE(WaitUntil([&] { return Text(game.box) == Path("q3"); }))
        << "the browser gave " << Text(game.box);
    ASSERT_TRUE(CaughtUp());
    const std::string start = StartScript(game);
    EXPECT_NE(start, IdleScriptFile(game.game.id)) << "the start key would alarm";
    CheckScriptsFor(game.game, start, StopScript(game), DemoNameIn(start));
    EXPECT_LT(GetTickCount64() - launched, RefreshIntervalMs()) << "a tick may have written them";
}

}  // namespace
}  // namespace wrax::e2e
