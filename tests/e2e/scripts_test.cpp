// The live scripts: written at startup, on "Ready To Play!" and by the timer, where the settings
// file says, and whatever one of them cannot be written.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "control_ids.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// Names in a folder, sorted; "<missing>" when the folder is not there.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().filename().string());
    }
    if (error) {
        return {"<missing>"};
    }
    std::sort(names.begin(), names.end());
    return names;
}

using LiveScripts = WraxApp;

TEST_F(LiveScripts, StartupWritesBothGamesScriptsNamedForTheMoment) {
    SYSTEMTIME before = LocalNow();
    ASSERT_TRUE(Start());
    // Written before the window is shown.
    CheckLiveScripts(before, DefaultLayout);
}

TEST_F(LiveScripts, ReadyHidesTheWindowAndRewritesWithTheTypedName) {
    ASSERT_TRUE(Start());
    Type(txtPrefix, "e2e_");
    Type(txtFormat, "yyyy-mm-dd_hh.nn.ss");
    SpoilScripts(kSpoilt);
    SYSTEMTIME before = LocalNow();
    Click(cmdReady);
    EXPECT_TRUE(WaitUntil([&] { return !MainVisible(); }));
    ASSERT_TRUE(WaitForRewrite(kSpoilt));
    CheckLiveScripts(before, [](const SYSTEMTIME& t) {
        char name[64];
        std::snprintf(name, sizeof name, "e2e_%04u-%02u-%02u_%02u.%02u.%02u", t.wYear, t.wMonth,
                      t.wDay, t.wHour, t.wMinute, t.wSecond);
        return std::string(name);
    });
}

TEST_F(LiveScripts, ReadyDoesNotRestartTheTimer) {
    // A quarter of it, the margin below, covers a slow start and a late tick.
    refreshIntervalMs_ = 4000;
    const DWORD interval = RefreshIntervalMs();
    const ULONGLONG launched = GetTickCount64();
    ASSERT_TRUE(Start());
    // The timer is set before the window is shown: its first tick comes at most an interval
    // after this.
    const ULONGLONG shown = GetTickCount64();
    // Ready half an interval later writes at once...
    Sleep(interval / 2);
    SpoilScripts(kSpoilt);
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
    ASSERT_TRUE(WaitForRewrite(kSpoilt));

    // ...and the next tick still comes an interval after startup, not an interval after Ready,
    // which would be half an interval later.
    SpoilScripts(kSpoilt);
    ASSERT_TRUE(WaitForRewrite(kSpoilt, interval * 3 / 2))
        << "no rewrite within " << interval * 3 / 2 << " ms";
    ULONGLONG rewritten = GetTickCount64();
    SYSTEMTIME before = LocalNow();
    EXPECT_GE(rewritten - launched, interval - 500u);
    EXPECT_LE(rewritten - shown, interval + interval / 4) << "the timer restarted at Ready";
    CheckLiveScripts(before, DefaultLayout);
    EXPECT_FALSE(MainVisible());
    EXPECT_TRUE(IconShown());
}

TEST_F(LiveScripts, HandEditedSettingsDecideNameAndFolders) {
    // Every kind of line end, a key in the wrong case, a repeated key, a Quake 2 folder without
    // its trailing backslash (used as it is) and a hidden Quake 3 executable. The program is
    // started elsewhere, where a file of the same name must not count.
    const std::string decoy = "NamePrefix=decoy\r\n";
    temp_.MakeFolder("elsewhere");
    Write("elsewhere\\wrax.ini", decoy);
    workingFolder_ = "elsewhere";
    const std::string q2 = Path("games\\q2x");
    const std::string q3 = Path("q3\\");
    Write("wrax.ini",
          "// edited by hand\n"
          "NamePrefix=wrong\n"
          "NamePrefix=a:b\r"
          "nameprefix=ignored\r\n"
          "NameFormat=yyyy_hh\r\n"
          "nameformat=ss\n"
          "Q2Folder=" +
              q2 + "\r\nQ3Folder=" + q3);
    temp_.MakeFolder("games\\q2xbaseq2");
    Write("games\\q2xquake2.exe", "");
    ASSERT_TRUE(SetFileAttributesA(Path("q3\\quake3.exe").c_str(), FILE_ATTRIBUTE_HIDDEN));

    SYSTEMTIME before = LocalNow();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(txtPrefix), "a:b");
    EXPECT_EQ(Text(txtFormat), "yyyy_hh");
    EXPECT_EQ(Text(txtQuake2), Path("games\\q2"));  // the last character is dropped, whatever it is
    EXPECT_EQ(Text(txtQuake3), Path("q3"));

    std::string start = Read("games\\q2xbaseq2\\wrax1.cfg");
    std::string name = DemoNameIn(start);
    CheckScriptsFor(Quake2(), start, Read("games\\q2xbaseq2\\wrax0.cfg"), name);
    // A colon cannot be in a file name.
    EXPECT_TRUE(IsNameOfMoment(name, before, [](const SYSTEMTIME& t) {
        char text[32];
        std::snprintf(text, sizeof text, "a_b%04u_%02u", t.wYear, t.wHour);
        return std::string(text);
    })) << name;
    EXPECT_EQ(FilesIn(temp_.Native("q3/baseq3")), std::vector<std::string>{});
    EXPECT_EQ(FilesIn(temp_.Native("q2/baseq2")), std::vector<std::string>{});

    // Saved in the program's own form.
    ASSERT_TRUE(Close());
    EXPECT_EQ(Read("wrax.ini"), SettingsFile("a:b", "yyyy_hh", q2, q3));
    EXPECT_EQ(Read("games\\q2xbaseq2\\wrax1.cfg"), IdleScriptFile("Quake2"));
    EXPECT_EQ(FilesIn(temp_.Native("q3/baseq3")), std::vector<std::string>{});
    EXPECT_EQ(Read("elsewhere\\wrax.ini"), decoy);
}

TEST_F(LiveScripts, ReadOnlyScriptAndMissingBaseFolderDoNotStopTheProgram) {
    const std::string kept = "the user's own start script\r\n";
    Write("q2\\baseq2\\wrax1.cfg", kept);
    ASSERT_TRUE(SetFileAttributesA(Path("q2\\baseq2\\wrax1.cfg").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(RemoveDirectoryA(Path("q3\\baseq3").c_str()));

    ASSERT_TRUE(Start());
    const GameSetup& q2 = Games()[0];
    const std::string stop = StopScriptFile("Quake2");
    EXPECT_EQ(StopScript(q2), stop);

    // The pass goes on past the file it cannot write, on startup and on every later pass.
    Write("q2\\baseq2\\wrax0.cfg", kSpoilt);
    Click(cmdReady);
    EXPECT_TRUE(WaitUntil([&] { return !MainVisible(); }));
    EXPECT_TRUE(WaitUntil([&] { return StopScript(q2) != kSpoilt; }));
    EXPECT_TRUE(Running());
    EXPECT_EQ(StartScript(q2), kept);
    EXPECT_EQ(FilesIn(temp_.Native("q2/baseq2")),
              (std::vector<std::string>{"wrax0.cfg", "wrax1.cfg"}));
    EXPECT_FALSE(Exists("q3\\baseq3"));

    ASSERT_TRUE(Close());
    EXPECT_EQ(Read("wrax.ini"), SettingsFile("", "ddmmmyy-hhnnss", Path("q2\\"), Path("q3\\")));
    EXPECT_EQ(StartScript(q2), kept);
    EXPECT_FALSE(Exists("q3\\baseq3"));
}

}  // namespace
}  // namespace wrax::e2e
