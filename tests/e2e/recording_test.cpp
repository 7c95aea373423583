// A game starting to record: its new demo file makes the start script name another demo at
// once, whatever the file is called and whatever happened to its folder, and every name fits
// what Quake 3's record command keeps.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "control_ids.h"
#include "platform.h"
#include "scripts.h"
#include "texts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// Quake 3's record keeps only this many characters of a name.
constexpr size_t kNameLimit = 63;

// Where a game writes a demo, relative to the fixture, and its extension.
struct Recording {
    const char* demos;
    const char* extension;
};

class Demos : public WraxApp {
  protected:
    void UseSettings(const std::string& prefix, const std::string& format) const {
        Write("wrax.ini", SettingsFile(prefix, format, Path("q2\\"), Path("q3\\")));
    }
    std::string CurrentName() const { return DemoNameIn(StartScript(Games()[1])); }
    // What the game does on the start key: a demo under the start script's name, in a demos
    // folder it makes first if there is none.
    void Record(const Recording& recording) const {
        temp_.MakeFolder(recording.demos);
        Write(std::string(recording.demos) + CurrentName() + recording.extension, "demo");
    }
    // The start script names another demo within the time; that name, or the old one.
    std::string WaitForNewName(const std::string& old, DWORD timeoutMs = 1000) const {
        std::string name = old;
        WaitUntil(
            [&] {
                name = CurrentName();
                return name != old;
            },
            timeoutMs);
        return name;
    }
};

TEST_F(Demos, EachNewDemoGetsTheNextFreeNameAtOnce) {
    // A constant pattern: the name can only change by its number.
    UseSettings("clip", "-_-");
    // The mod has no demos folder yet: the game makes it at its first recording there.
    for (const char* folder : {"q3\\baseq3\\demos", "q3\\mymod", "q2\\baseq2\\demos"}) {
        temp_.MakeFolder(folder);
    }
    ASSERT_TRUE(Start());
    ASSERT_EQ(CurrentName(), "clip-_-");

    // The base folder, a mod folder, the other game: each is watched. Three in a row, so the
    // ten-second refresh cannot account for them.
    const Recording recordings[] = {
        {"q3\\baseq3\\demos\\", ".dm_68"},
        {"q3\\mymod\\demos\\", ".dm_71"},
        {"q2\\baseq2\\demos\\", ".dm2"},
    };
    int number = 2;
    for (const Recording& recording : recordings) {
        SCOPED_TRACE(std::string(recording.demos) + recording.extension);
        const std::string old = CurrentName();
        Record(recording);
        const std::string name = WaitForNewName(old);
        EXPECT_EQ(name, "clip-_--" + std::to_string(number++));
        for (const GameSetup& game : Games()) {
            CheckScriptsFor(game.game, StartScript(game), StopScript(game), name);
        }
    }
}

TEST_F(Demos, EightyModFoldersLeaveBothGamesRenumberingAtOnce) {
    UseSettings("clip", "-_-");
    // More folders than the program can wait on one by one, all in the game that comes first.
    for (int mod = 1; mod <= 80; ++mod) {
        temp_.MakeFolder("q2\\mod" + std::to_string(mod) + "\\demos");
    }
    for (const char* folder : {"q2\\baseq2\\demos", "q3\\baseq3\\demos"}) {
        temp_.MakeFolder(folder);
    }
    ASSERT_TRUE(Start());

    const Recording recordings[] = {
        {"q3\\baseq3\\demos\\", ".dm_68"},
        {"q2\\baseq2\\demos\\", ".dm2"},
    };
    int number = 2;
    for (const Recording& recording : recordings) {
        SCOPED_TRACE(recording.demos);
        const std::string old = CurrentName();
        Record(recording);
        EXPECT_EQ(WaitForNewName(old), "clip-_--" + std::to_string(number++));
    }
    // Two game folders, two base folders watched for their demos folders and their own folders,
    // and 80 mods, against 63 handles: the 23 mods left out are Quake 2's, and only its emblem
    // says so.
    const std::string line = "\r\n" + UnwatchedFoldersLine(23);
    const std::string quake2 = ToolTipOf(Control(imgQuake2));
    EXPECT_GE(quake2.size(), line.size());
    EXPECT_EQ(quake2.substr(quake2.size() - std::min(quake2.size(), line.size())), line);
    EXPECT_EQ(ToolTipOf(Control(imgQuake3)).find("not watched"), std::string::npos);
}

TEST_F(Demos, LongPrefixIsCutAndTheTimeKeptWhole) {
    const std::string prefix(70, 'p');
    UseSettings(prefix, "ddmmmyy-hhnnss");
    temp_.MakeFolder("q3\\baseq3\\demos");
    const SYSTEMTIME before = LocalNow();
    ASSERT_TRUE(Start());
    std::string name = CurrentName();
    EXPECT_EQ(name.size(), kNameLimit);
    EXPECT_TRUE(IsNameOfMoment(name, before, [&](const SYSTEMTIME& time) {
        return prefix.substr(0, kNameLimit - 14) + DefaultLayout(time);
    })) << name;

    // With a number the name still fits: in the same second it is the suffix that shortens the
    // prefix further.
    Record({"q3\\baseq3\\demos\\", ".dm_68"});
    const std::string old = name;
    name = WaitForNewName(old);
    ASSERT_NE(name, old);
    EXPECT_EQ(name.size(), kNameLimit);
    EXPECT_TRUE(IsNameOfMoment(name, before,
                               [&](const SYSTEMTIME& time) {
                                   return prefix.substr(0, kNameLimit - 14) + DefaultLayout(time);
                               }) ||
                IsNameOfMoment(name, before,
                               [&](const SYSTEMTIME& time) {
                                   return prefix.substr(0, kNameLimit - 16) + DefaultLayout(time) +
                                          "-2";
                               }))
        << name;
}

// Longer than a pass's interval, ten seconds.
constexpr DWORD kWithinAPassMs = 15000;

TEST_F(Demos, ADemoUnderANameWraxDidNotPredictMovesTheNameOn) {
    UseSettings("clip", "-_-");
    temp_.MakeFolder("q3\\baseq3\\demos");
    ASSERT_TRUE(Start());
    // Clients that write the name their own way, as Q2PRO writes "Jörg_" as "J_rg_": the name
    // the script held was used all the same.
    const char* files[] = {"q3\\baseq3\\demos\\clip_-_-.dm_68", "q3\\baseq3\\demos\\clip.dm_68"};
    int number = 2;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::string old = CurrentName();
        Write(file, "demo");
        EXPECT_EQ(WaitForNewName(old), "clip-_--" + std::to_string(number++));
    }
}

TEST_F(Demos, ADemosFolderMovedAwayAndMadeAgainIsWatchedAgainAtOnce) {
    UseSettings("clip", "-_-");
    temp_.MakeFolder("q2\\baseq2\\demos");
    temp_.MakeFolder("bin");
    // No tick may stand in for the watch.
    refreshIntervalMs_ = 600000;
    ASSERT_TRUE(Start());
    // As the Recycle Bin does; the game makes a new folder at its next recording, well within a
    // pass's ten seconds, and a second recording within them would take the same name.
    ASSERT_TRUE(MoveFileA(Path("q2\\baseq2\\demos").c_str(), Path("bin\\demos").c_str()));
    std::string old = CurrentName();
    Record({"q2\\baseq2\\demos\\", ".dm2"});
    EXPECT_EQ(WaitForNewName(old, 1500), "clip-_--2");
    // From then on the new folder is watched.
    old = CurrentName();
    Record({"q2\\baseq2\\demos\\", ".dm2"});
    EXPECT_EQ(WaitForNewName(old), "clip-_--3") << "the watch followed the old folder away";
}

// A portable copy put in ioquake3's own folder for the user, with many mods: that folder is the
// game's and the port's at once, and counts once.
TEST_F(Demos, QuakeThreeInThePortsFolderWithFortyModsIsWatchedWhole) {
    const std::string roaming = platform::KnownFolderPath(platform::KnownFolder::RoamingAppData);
    ASSERT_FALSE(roaming.empty());
    const std::string game = roaming + "Quake3\\";
    // The prefix outlives the test: leave its folder for the user as it was, or the next tests
    // find more folders to watch. The program watches these folders, so it ends first.
    struct Cleanup {
        std::function<void()> endProgram;
        std::string folder;
        ~Cleanup() {
            endProgram();
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{[this] {
                  if (Running()) {
                      Close();
                  }
              },
              game};
    std::filesystem::create_directories(game + "baseq3\\demos");
    std::ofstream(game + "quake3.exe", std::ios::binary).flush();
    for (int mod = 1; mod <= 40; ++mod) {
        std::filesystem::create_directories(game + "m" + std::to_string(100 + mod) + "\\demos");
    }
    Write("wrax.ini", SettingsFile("clip", "-_-", Path("q2\\"), game));
    // No tick may stand in for the watch.
    refreshIntervalMs_ = 600000;
    ASSERT_TRUE(Start());

    for (int imgGame : {imgQuake2, imgQuake3}) {
        const std::string tip = ToolTipOf(Control(imgGame));
        EXPECT_EQ(tip.find("not watched"), std::string::npos) << tip;
    }
    auto name = [&] {
        std::ifstream script(game + "baseq3\\" + kStartScriptName, std::ios::binary);
        return DemoNameIn(std::string(std::istreambuf_iterator<char>(script), {}));
    };
    const std::string old = name();
    ASSERT_EQ(old, "clip-_-");
    std::ofstream(game + "m140\\demos\\" + old + ".dm_68", std::ios::binary) << "demo";
    EXPECT_TRUE(WaitUntil([&] { return name() == "clip-_--2"; }, 1000)) << name();
}

TEST_F(Demos, ABrokenWatchIsMadeAgainByTheNextPass) {
    UseSettings("clip", "-_-");
    ASSERT_TRUE(Start());
    // The first watch is Quake 2's folder, where new mod folders appear.
    Cause(Fault::BreakFolderWatch);
    ASSERT_TRUE(CaughtUp());
    SpoilScripts(kSpoilt);
    ASSERT_TRUE(WaitForRewrite(kSpoilt, kWithinAPassMs)) << "no pass";
    const std::string old = CurrentName();
    // The game's first recording in a mod folder it has just made.
    Record({"q2\\newmod\\demos\\", ".dm2"});
    EXPECT_EQ(WaitForNewName(old), "clip-_--2") << "the broken watch did not come back";
}

TEST_F(Demos, ADemoWhoseFolderTimeIsSetBackMovesTheNameOn) {
    UseSettings("clip", "-_-");
    temp_.MakeFolder("q3\\baseq3\\demos");
    // Recorded long ago: its listing is kept while the folder's time stays.
    temp_.SetChangedLongAgo("q3\\baseq3\\demos");
    ASSERT_TRUE(Start());
    const std::string old = CurrentName();
    // As a copy that keeps times, or a share's cached time, shows it: unchanged.
    Record({"q3\\baseq3\\demos\\", ".dm_68"});
    temp_.SetChangedLongAgo("q3\\baseq3\\demos");
    EXPECT_EQ(WaitForNewName(old), "clip-_--2");
}

// The About message and the folder browser run message loops of their own.
TEST_F(Demos, ADemoMadeWhileAModalWindowIsOpenMovesTheNameOn) {
    struct Case {
        int button;
        std::function<HWND()> window;
    };
    const Case cases[] = {
        {cmdAbout, [&] { return WaitForOwnWindow("#32770", "About Wrax"); }},
        {cmdQuake2, [&] { return WaitForBrowser(); }},
    };
    UseSettings("clip", "-_-");
    temp_.MakeFolder("q3\\baseq3\\demos");
    ASSERT_TRUE(Start());
    int number = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Click(c.button);
        HWND window = c.window();
        ASSERT_NE(window, nullptr);
        const std::string old = CurrentName();
        Record({"q3\\baseq3\\demos\\", ".dm_68"});
        EXPECT_EQ(WaitForNewName(old), "clip-_--" + std::to_string(number++));
        EXPECT_TRUE(IsWindow(window)) << "the window closed by itself";
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(window); }));
    }
}

}  // namespace
}  // namespace wrax::e2e
