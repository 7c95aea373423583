// The program in code page 932, where the second byte of a character can be that of '\' or of a
// token letter: KATAKANA SO is 83 5C, DO is 83 68. Every such character stays whole in the names
// it writes and in the folders it shows, picks, finds itself in and keeps.
#include <windows.h>

#include <cstdio>

#include "control_ids.h"
#include "platform.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

const std::string kSo = "\x83\x5C";
const std::string kDo = "\x83\x68";

class DoubleByte : public WraxApp {
  protected:
    // The program's own name ends in SO, so its folder, where it keeps its settings, is found
    // by character too.
    DoubleByte() { program_ = "wrax" + kSo + ".exe"; }

    void SetUp() override {
        // The program inherits the code page; without 932 the checks below prove nothing.
        ASSERT_EQ(GetACP(), 932u)
            << "no code page 932: is the ja_JP.UTF-8 locale there (scripts/setup.sh)?";
        WraxApp::SetUp();
    }

    // The fixture's own file helpers go through std::filesystem, which under MinGW reads a
    // narrow path byte by byte; these take the bytes as ANSI paths, as the program does.
    void MakeFolder(const std::string& relative) const {
        ASSERT_TRUE(CreateDirectoryA(Path(relative).c_str(), nullptr)) << GetLastError();
    }
    void WriteAnsi(const std::string& relative, const std::string& bytes) const {
        ASSERT_TRUE(
            platform::ReplaceFileWhole(Path(relative), bytes, platform::Durability::Cached));
    }
    // The game as the fixture lays it out, in another folder.
    GameSetup Install(const GameSetup& game, const std::string& folder) const {
        GameSetup moved = game;
        moved.folder = folder;
        MakeFolder(folder);
        MakeFolder(folder + game.baseFolder);
        WriteAnsi(folder + game.executable, "");
        return moved;
    }

    // Both games' start and stop scripts name one demo: the prefix as the name holds it and a
    // moment between `before` and now in the default layout.
    void CheckLive(const std::vector<GameSetup>& games, const std::string& prefix,
                   const SYSTEMTIME& before) const {
        const std::string name = DemoNameIn(StartScript(games[0]));
        EXPECT_TRUE(IsNameOfMoment(name, before, [&](const SYSTEMTIME& time) {
            return prefix + DefaultLayout(time);
        })) << name;
        for (const GameSetup& game : games) {
            CheckScriptsFor(game.game, StartScript(game), StopScript(game), name);
        }
    }
};

struct NameCase {
    const char* what;
    std::string prefix;
    std::string shown;  // the prefix as the demo name holds it
};

TEST_F(DoubleByte, TypedNamesKeepEveryCharacterWhole) {
    // Quake 3 alone: its clients write double-byte names as they stand, but make a folder at
    // every '\' byte, so SO, whose second byte is one, goes whole as '_'. DO's second byte is no
    // hour; a '\' of its own is no path separator either.
    const GameSetup& quake2 = Games()[0];
    ASSERT_TRUE(DeleteFileA(Path(quake2.folder + quake2.executable).c_str()));
    const std::string pattern = kDo + "hhnnss";
    const NameCase cases[] = {
        {"SO beside a backslash", "x" + kSo + "\\", "x__"},
        // The name's 63 bytes leave the prefix 55: DO would end at byte 56, so it goes whole.
        {"DO across the cut", std::string(54, 'p') + kDo + "x", std::string(54, 'p')},
    };
    const GameSetup& quake3 = Games()[1];
    ASSERT_TRUE(Start());
    for (const NameCase& name : cases) {
        SCOPED_TRACE(name.what);
        Type(txtPrefix, name.prefix);
        Type(txtFormat, pattern);
        WriteAnsi(quake3.folder + quake3.baseFolder + kStartScriptName, kSpoilt);
        SYSTEMTIME before = LocalNow();
        Click(cmdReady);
        ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
        ASSERT_TRUE(WaitUntil([&] { return StartScript(quake3) != kSpoilt; }));
        const std::string demo = DemoNameIn(StartScript(quake3));
        EXPECT_TRUE(IsNameOfMoment(demo, before, [&](const SYSTEMTIME& time) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%02u%02u%02u", time.wHour, time.wMinute,
                          time.wSecond);
            return name.shown + kDo + digits;
        })) << demo;
        CheckScriptsFor(Quake3(), StartScript(quake3), StopScript(quake3), demo);
        IconEvent(WM_LBUTTONUP);
        ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
    }
}

TEST_F(DoubleByte, FoldersEndingInSoAreShownPickedAndKeptAcrossARestart) {
    // Quake 2's folder comes from the settings file, Quake 3's from the browser.
    const std::vector<GameSetup> games = {Install(Games()[0], "q2" + kSo + "\\"),
                                          Install(Games()[1], "q3" + kSo + "\\")};
    Write("wrax.ini", "Q2Folder=" + Path(games[0].folder) + "\r\nQ3Folder=" + Path("q3\\"));
    const std::string prefix = kSo + kDo;
    // With Quake 2 installed, each character is one '_': Q2PRO and Yamagi take no double-byte
    // text.
    const std::string shown = "__";

    ASSERT_TRUE(Start());
    // Only the folder's own '\' goes from the display.
    EXPECT_EQ(Text(txtQuake2), Path("q2" + kSo));
    std::string start = StartScript(games[0]);
    CheckScriptsFor(Quake2(), start, StopScript(games[0]), DemoNameIn(start));

    Type(txtPrefix, prefix);
    Click(cmdQuake3);
    HWND browser = WaitForBrowser();
    ASSERT_NE(browser, nullptr) << "no folder browser";
    EXPECT_TRUE(WaitUntil([&] { return SelectedName(browser) == "q3"; }))
        << "opened at " << SelectedName(browser);
    ASSERT_TRUE(SelectBeside(browser, {"q3" + kSo}));
    PostMessageA(GetDlgItem(browser, IDOK), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser); }));
    // The picked path ends in SO, not in '\': the program adds one.
    EXPECT_EQ(Text(txtQuake3), Path("q3" + kSo));

    for (const GameSetup& game : games) {
        WriteAnsi(game.folder + game.baseFolder + kStartScriptName, kSpoilt);
    }
    SYSTEMTIME before = LocalNow();
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil(
        [&] { return StartScript(games[0]) != kSpoilt && StartScript(games[1]) != kSpoilt; }));
    CheckLive(games, shown, before);

    const std::string settings =
        SettingsFile(prefix, "ddmmmyy-hhnnss", Path(games[0].folder), Path(games[1].folder));
    ASSERT_TRUE(Close());
    EXPECT_EQ(Read("wrax.ini"), settings);
    for (const GameSetup& game : games) {
        EXPECT_EQ(StartScript(game), IdleScriptFile(game.game.id)) << game.game.id;
    }

    // Read back byte for byte: shown again, and the scripts go to the same folders.
    before = LocalNow();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Text(txtPrefix), prefix);
    EXPECT_EQ(Text(txtQuake2), Path("q2" + kSo));
    EXPECT_EQ(Text(txtQuake3), Path("q3" + kSo));
    CheckLive(games, shown, before);
    ASSERT_TRUE(Close());
    EXPECT_EQ(Read("wrax.ini"), settings);
}

}  // namespace
}  // namespace wrax::e2e
