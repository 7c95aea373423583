/*
 * Checks the strings that texts.h builds for the user: fixed texts, per-game status lines with
 * their hints, the icon tip with its last-demo suffix, recent-demo menu items, check lines, the
 * left-live line and the unwatched-folders line. Most tests compare whole strings, so any change
 * of wording in a builder needs the expected text here changed with it. Failures that carry a
 * system error are caused for real on disk through TempFolder and platform::ReplaceFileWhole, so
 * the code and platform::ErrorText are what a real write gives. One test runs testing::FirstPass,
 * and GameStateText then reads only the GameOutcome that the pass recorded.
 */
#include "texts.h"

#include <gtest/gtest.h>

#include "fixed_texts.h"
#include "installed_games.h"
#include "platform.h"
#include "temp_folder.h"

namespace wrax {
namespace {

using testing::TempFolder;

// Each fixed text is compared with its lines from fixed_texts.h joined by CR LF, so a line changed
// on only one side fails here.
TEST(Texts, EveryFixedTextIsExactToTheByte) {
    using namespace wrax::testing;
    EXPECT_EQ(InstructionsText(), JoinedByCrLf(kInstructionLines));
    EXPECT_EQ(FormatHelpText(), JoinedByCrLf(kFormatHelpLines));
    EXPECT_EQ(AboutText(), AboutMessage());
}

// The id passed in goes into the title as given, so the title shows "Quake2" rather than a display
// name.
TEST(Texts, BrowseTitleNamesTheGameId) {
    EXPECT_EQ(BrowseTitle("Quake2"), "Please locate your Quake2 folder:");
}

// SetGameFolder stores the game folder in the state; the lines below show the base folder beneath
// it, or the game folder without its trailing backslash.
TEST(Texts, EachGameStateSaysWhatHappenedAndHintsAtTheUsualCause) {
    AppState state;
    SetGameFolder(state, Quake3(), "C:\\Quake3\\");
    const Moment time = {2000, 1, 9, 21, 14, 7};
    using State = GameOutcome::State;
    // From the moment {2000, 1, 9, 21, 14, 7}, only hour, minute and second reach the line, as
    // 21:14:07.
    EXPECT_EQ(GameStateText(Quake3(), state, {State::Written, "", 0}, time),
              "Quake 3: scripts written to C:\\Quake3\\baseq3\\ at 21:14:07.");
    EXPECT_EQ(GameStateText(Quake3(), state, {State::NotInstalled, "", 0}, time),
              "Quake 3: no game program in C:\\Quake3, so no scripts are written there.");

    // Windows redirected the writes: the line says where the scripts went.
    GameOutcome redirected = {State::Written, "", 0};
    // When redirectedTo is set, the line names the folder that holds that file, kept up to its
    // last backslash, in place of the base folder.
    redirected.redirectedTo =
        "C:\\Users\\jo\\AppData\\Local\\VirtualStore\\Quake3\\baseq3\\wrax1.cfg";
    EXPECT_EQ(GameStateText(Quake3(), state, redirected, time),
              "Quake 3: scripts written to "
              "C:\\Users\\jo\\AppData\\Local\\VirtualStore\\Quake3\\baseq3\\ at 21:14:07.");

    // The base folder picked for the game folder: the hint names the folder above it.
    for (const char* base : {"C:\\Quake3\\baseq3\\", "C:\\Quake3\\BaseQ3\\"}) {
        // Both spellings get the hint, so the base folder is matched against the game's base name
        // without regard to case. WithoutLastChar drops the trailing backslash, as the line prints
        // the folder without it.
        SetGameFolder(state, Quake3(), base);
        EXPECT_EQ(GameStateText(Quake3(), state, {State::NotInstalled, "", 0}, time),
                  "Quake 3: no game program in " + WithoutLastChar(base) +
                      ", so no scripts are written there.\r\nThis is the game's baseq3 folder: "
                      "pick the folder above it, C:\\Quake3, instead.");
    }

    // A refused write names the file, gives Windows' words and says why it happens.
    TempFolder temp;
    // A read-only file makes ReplaceFileWhole fail, which gives a real refusal to test the text
    // against.
    temp.Write("wrax1.cfg", "");
    temp.SetReadOnly("wrax1.cfg");
    ASSERT_FALSE(
        platform::ReplaceFileWhole(temp.Win("wrax1.cfg"), "x", platform::Durability::Cached));
    // Read straight after the failed call so that no other call can change it, and the same code
    // is then passed to GameStateText and to ErrorText.
    platform::ErrorCode denied = platform::LastError();
    // A failed line holds failedPath, the system's text for the error and, after CR LF, a hint
    // that depends on why the write was refused.
    EXPECT_EQ(GameStateText(Quake3(), state, {State::Failed, temp.Win("wrax1.cfg"), denied}, time),
              "Quake 3: cannot write " + temp.Win("wrax1.cfg") + ": " +
                  platform::ErrorText(denied) +
                  "\r\nWindows refused the write: the file is read-only, or your account may not "
                  "change files in this folder. Clear the read-only mark, or pick a game folder "
                  "you may write to.");
}

// A game program with nothing, or a file, where its base folder belongs: the write fails, and
// the hint names the folder picked and the folder to pick instead.
TEST(Texts, AFailedWriteWithoutTheBaseFolderSaysWhichFolderToPick) {
    // One game per case. inTheWay is a file named like the base folder, so that folder cannot be
    // made there.
    struct Case {
        const GameInfo& game;
        const char* inTheWay;  // a file where the base folder belongs, or nullptr
        const char* hint;      // with %s for the folder picked
    };
    const Case cases[] = {
        {Quake3(), nullptr,
         "%s has no baseq3 folder: pick the folder Quake 3 is installed in, the one that holds "
         "baseq3."},
        {Quake2(), "baseq2",
         "%s has no baseq2 folder: pick the folder Quake 2 is installed in, the one that holds "
         "baseq2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game.displayName);
        TempFolder temp;
        // Writes the first program file of the game's first client, so the folder counts as
        // installed and the pass goes on to write scripts, which fail because the base folder is
        // absent or blocked.
        temp.Write(*c.game.clients.begin()->programs.begin(), "");
        if (c.inTheWay != nullptr) {
            temp.Write(c.inTheWay, "");
        }
        AppState state;
        SetGameFolder(state, c.game, temp.Win());
        // game.base is a pointer to a member of AppState that holds the game's base folder path as
        // SetGameFolder set it; the script path appends wrax1.cfg to it.
        const std::string script = state.*c.game.base + "wrax1.cfg";
        // The write that the pass will make is tried here first, to capture the error it gets: a
        // missing path in one case, a file in the way in the other.
        ASSERT_FALSE(platform::ReplaceFileWhole(script, "x", platform::Durability::Cached));
        platform::ErrorCode error = platform::LastError();
        // The pass records what it found on disk; the text reads only that.
        const Moment time = {2000, 1, 9, 21, 14, 7};
        // The games array of the pass result is indexed by IndexOf for the game.
        GameOutcome outcome = testing::FirstPass(state, time).games[IndexOf(c.game)];
        ASSERT_EQ(outcome.state, GameOutcome::State::Failed);
        EXPECT_EQ(outcome.failedPath, script);
        EXPECT_EQ(outcome.error, error);
        // This flag, recorded by the pass, selects the "no base folder" hint rather than the
        // refused-write hint that the earlier test expects.
        EXPECT_TRUE(outcome.baseFolderMissing);

        std::string hint = c.hint;
        // Each hint holds one %s. It is replaced with the picked folder without its trailing
        // backslash.
        hint.replace(hint.find("%s"), 2, WithoutLastChar(temp.Win()));
        EXPECT_EQ(GameStateText(c.game, state, outcome, time),
                  std::string(c.game.displayName) + ": cannot write " + script + ": " +
                      platform::ErrorText(error) + "\r\n" + hint);
    }
}

// With no failing game the tip is only the program's name. Two games are joined by "and", and that
// longest case is held within 63 characters.
TEST(Texts, TheIconTipNamesTheFailingGamesWithinSixtyThreeCharacters) {
    EXPECT_EQ(IconTip({}), "Wrax");
    EXPECT_EQ(IconTip({&Quake3()}), "Wrax: cannot write Quake 3 scripts");
    std::string both = IconTip({&Quake2(), &Quake3()});
    EXPECT_EQ(both, "Wrax: cannot write Quake 2 and Quake 3 scripts");
    EXPECT_LE(both.size(), 63u);
}

// The second list holds warned games. Any failed write hides the warning, so the tip names only
// the failed games.
TEST(Texts, AWarnedGameIsNamedInTheIconTipUnlessAWriteFailed) {
    EXPECT_EQ(IconTip({}, {&Quake3()}), "Wrax: Quake 3 may lose a recording");
    EXPECT_EQ(IconTip({&Quake2()}, {&Quake3()}), "Wrax: cannot write Quake 2 scripts")
        << "a failed write is the greater trouble";
    std::string both = IconTip({}, {&Quake2(), &Quake3()});
    EXPECT_EQ(both, "Wrax: Quake 2 and Quake 3 may lose a recording");
    EXPECT_LE(both.size(), 63u);
}

// TipWithLastDemo appends "\nLast demo: " (12 characters) and the name. A name that does not fit
// is cut from the front behind "...", keeping its end. Worked: the tip "Wrax" uses 4 + 12, so 111
// characters are left, which is "..." and the last 108 characters of byHand, for 127 in all.
TEST(Texts, TheIconTipNamesTheLastDemoWithinOneHundredTwentySevenCharacters) {
    struct Case {
        std::string tip;
        const char* demo;
        std::string shown;
    };
    // Longer than any start script names a demo: a player named it.
    const char* byHand =
        "the_final_of_the_spring_cup_between_two_clans_recorded_by_hand_on_q3dm17_with_a_name_far_"
        "longer_than_any_start_script_gives.dm_68";
    // An empty demo name adds nothing, so the tip is returned alone.
    const Case cases[] = {
        {"Wrax", "", "Wrax"},
        {"Wrax", "ctf_09Jan00-211407.dm_68", "Wrax\nLast demo: ctf_09Jan00-211407.dm_68"},
        {"Wrax", "a_very_long_prefix_of_a_clan_and_a_map_q3dm17_09Jan00-211407.dm_68",
         "Wrax\nLast demo: a_very_long_prefix_of_a_clan_and_a_map_q3dm17_09Jan00-211407.dm_68"},
        // The end tells the moment and the game.
        {"Wrax", byHand,
         "Wrax\nLast demo: ...ng_cup_between_two_clans_recorded_by_hand_on_q3dm17_with_a_name_far_"
         "longer_than_any_start_script_gives.dm_68"},
        {"Wrax: Quake 3 may lose a recording", "ctf_09Jan00-211407.dm_68",
         "Wrax: Quake 3 may lose a recording\nLast demo: ctf_09Jan00-211407.dm_68"},
        {"Wrax: Quake 3 may lose a recording", byHand,
         "Wrax: Quake 3 may lose a recording\nLast demo: ...ded_by_hand_on_q3dm17_with_a_name_far_"
         "longer_than_any_start_script_gives.dm_68"},
        {"Wrax: Quake 2 and Quake 3 may lose a recording", "a.dm_68",
         "Wrax: Quake 2 and Quake 3 may lose a recording\nLast demo: a.dm_68"},
        // The tip matters more than the demo: sixteen characters of the name, or none.
        {std::string(99, 'x'), "ctf_09Jan00-211407.dm_68",
         std::string(99, 'x') + "\nLast demo: ...-211407.dm_68"},
        {std::string(100, 'x'), "ctf_09Jan00-211407.dm_68", std::string(100, 'x')},
    };
    // With 99 characters of tip, 99 + 12 leaves 16 characters: "..." and the 13 of
    // "-211407.dm_68". With 100 characters only 15 are left, below sixteen, so no demo line is
    // added at all.
    for (const Case& c : cases) {
        std::string shown = TipWithLastDemo(c.tip, c.demo);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), 127u);
    }
}

// The demo's map and length follow its name; the name gives way first, down to sixteen
// characters, then what it holds.
TEST(Texts, TheIconTipTellsWhatTheLastDemoHolds) {
    struct Case {
        std::string tip;
        std::string demo;
        const char* summary;
        std::string shown;
    };
    const std::string warned = "Wrax: Quake 2 and Quake 3 may lose a recording";
    const std::string longName =
        "the_final_of_the_spring_cup_between_two_clans_on_q3dm17_14Dec26-104512.dm_68";
    // The longest summary: a map cut to 32 bytes and a length of many minutes.
    const std::string longest = std::string(29, 'm') + "..., 1234:56";
    // With 90 characters of tip, cutting the name to sixteen still leaves no room for the 15
    // characters of " (oa_dm1, 3:42)". The summary goes and the name stays whole, as it fits. An
    // empty summary adds no parentheses.
    const Case cases[] = {
        {"Wrax", "14Dec26-104512.dm_71", "oa_dm1, 3:42",
         "Wrax\nLast demo: 14Dec26-104512.dm_71 (oa_dm1, 3:42)"},
        {"Wrax", "14Dec26-104512.dm_71", "oa_dm1, cut short",
         "Wrax\nLast demo: 14Dec26-104512.dm_71 (oa_dm1, cut short)"},
        {"Wrax", "14Dec26-104512.dm_71", "", "Wrax\nLast demo: 14Dec26-104512.dm_71"},
        {warned, longName, "q3dm17, 12:03",
         warned + "\nLast demo: ...p_between_two_clans_on_q3dm17_14Dec26-104512.dm_68 "
                  "(q3dm17, 12:03)"},
        {warned, longName, longest.c_str(),
         warned + "\nLast demo: ...7_14Dec26-104512.dm_68 (" + longest + ")"},
        // No room for both: the name stays.
        {std::string(90, 'x'), "14Dec26-104512.dm_71", "oa_dm1, 3:42",
         std::string(90, 'x') + "\nLast demo: 14Dec26-104512.dm_71"},
        {std::string(100, 'x'), "14Dec26-104512.dm_71", "oa_dm1, 3:42", std::string(100, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string shown = TipWithLastDemo(c.tip, c.demo, c.summary);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), kIconTipLength);
    }
}

// A numbered menu item puts "&" before the number's last digit as its access key, so 10 gives
// "1&0". Each "&" in a demo name or summary is doubled so that it shows as written. The time is
// day, short month, hour and minute, with seconds and year left out. The summary stands in place
// of the name, and the name is used only when the summary is empty.
TEST(Texts, ARecentDemoItemTellsWhatTheDemoHoldsAndWhen) {
    struct Case {
        size_t number;
        const char* demo;
        const char* summary;
        Moment written;
        const char* item;
    };
    const Case cases[] = {
        {1,
         "14Dec26-104512.dm_71",
         "oa_dm1, 3:42",
         {2026, 12, 14, 10, 45, 59},
         "&1 oa_dm1, 3:42 - 14 Dec 10:45"},
        {2,
         "14Dec26-101003.dm2",
         "q2dm1, cut short",
         {2026, 12, 14, 10, 12, 0},
         "&2 q2dm1, cut short - 14 Dec 10:12"},
        // Not read: its name tells it.
        {9, "duel.dm2.gz", "", {2027, 1, 3, 9, 5, 0}, "&9 duel.dm2.gz - 3 Jan 09:05"},
        {10, "R&D.dm_68", "", {2027, 1, 3, 9, 5, 0}, "1&0 R&&D.dm_68 - 3 Jan 09:05"},
        {3, "a.dm_68", "dm&2, 0:10", {2027, 7, 30, 23, 59, 59}, "&3 dm&&2, 0:10 - 30 Jul 23:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecentDemoItem(c.number, c.demo, c.summary, c.written), c.item);
    }
}

// No checks give an empty string. Each check found adds a line that begins with CR LF.
TEST(Texts, EachCheckFoundGetsALineSayingWhereAndWhatToDo) {
    EXPECT_EQ(ChecksText(Quake3(), {}), "");
    // kLongRecordingBytes is given in whole megabytes, with the division dropping any remainder.
    const std::string need = std::to_string(kLongRecordingBytes / (1024 * 1024)) + " MB";
    const std::string pf = "C:\\Program Files (x86)\\Quake III Arena\\";
    const std::string store =
        "C:\\Users\\jo\\AppData\\Local\\VirtualStore\\Program Files (x86)\\Quake III Arena\\";
    const std::string appData = "C:\\Users\\jo\\AppData\\Roaming\\";
    GameChecks redirected;
    // A Redirect holds the base folder that was written, the file where the write ended up, and
    // the port folders where the scripts are also kept. Only a non-empty list adds the "keeps them
    // in ... too" sentence, as the case with an empty list shows.
    redirected.redirect = Redirect{pf + "baseq3\\",
                                   store + "baseq3\\wrax1.cfg",
                                   {{appData + "Quake3\\baseq3\\", "ioquake3", ""}}};
    GameChecks quake2Redirected;
    quake2Redirected.redirect = Redirect{"C:\\Program Files\\Quake2\\baseq2\\",
                                         "C:\\VS\\Program Files\\Quake2\\baseq2\\wrax1.cfg",
                                         {}};
    GameChecks autoRecording;
    // Each entry is a config path, a port name or nullptr, and a mod name. An empty mod leaves out
    // "for the mod".
    autoRecording.autoRecording = {
        {pf + "baseq3\\q3config.cfg", nullptr, ""},
        {appData + "Quake3\\defrag\\q3config.cfg", "ioquake3", "defrag"}};
    GameChecks cutShort;
    cutShort.cutShort = {pf + "baseq3\\demos\\ctf_09Jan00-211407.tmp"};
    // A non-null port adds "in <port>", and a non-empty mod adds "when you play the mod".
    const GameChecks strayInBase = {{{appData + "Quake3\\baseq3\\wrax1.cfg", "ioquake3", ""}}, {}};
    const GameChecks strayInMod = {{{appData + "Quake3\\osp\\wrax0.cfg", "ioquake3", "osp"}}, {}};
    const GameChecks strayInGameMod = {{{"D:\\Quake2\\ctf\\wrax1.cfg", nullptr, "ctf"}}, {}};
    // 42 << 20 bytes is exactly 42 MB and prints as "42 MB". The 1023 bytes below round down to
    // nothing and print as "less than 1 MB".
    const GameChecks lowRoom = {{}, {{"C:", 42ull << 20}}};
    // Two kinds of check in one GameChecks give two lines, with the stray script before the drive
    // short of room.
    const GameChecks strayAndLowShare = {{{"D:\\Quake2\\ctf\\wrax1.cfg", nullptr, "ctf"}},
                                         {{"\\\\nas\\games", 1023}}};
    const struct {
        const char* what;
        const GameInfo& game;
        const GameChecks& checks;
        std::string text;
    } cases[] = {
        {"a stray script in a port's base folder", Quake3(), strayInBase,
         "\r\nStray script: the game runs " + appData +
             "Quake3\\baseq3\\wrax1.cfg instead of Wrax's in ioquake3, so it does not record under "
             "the names Wrax makes. Delete that file."},
        {"a stray script in a port's mod folder", Quake3(), strayInMod,
         "\r\nStray script: the game runs " + appData +
             "Quake3\\osp\\wrax0.cfg instead of Wrax's in ioquake3 when you play the mod osp, so "
             "it does not record under the names Wrax makes. Delete that file."},
        {"a stray script in the game folder's mod", Quake3(), strayInGameMod,
         "\r\nStray script: the game runs D:\\Quake2\\ctf\\wrax1.cfg instead of Wrax's when you "
         "play the mod ctf, so it does not record under the names Wrax makes. Delete that file."},
        {"a drive short of room", Quake3(), lowRoom,
         "\r\nDrive C: has 42 MB free: a long demo can take " + need +
             ", and one cut short when the drive fills up is lost. Make room on C:."},
        {"a stray script and a share short of room", Quake3(), strayAndLowShare,
         "\r\nStray script: the game runs D:\\Quake2\\ctf\\wrax1.cfg instead of Wrax's when you "
         "play the mod ctf, so it does not record under the names Wrax makes. Delete that file."
         "\r\nDrive \\\\nas\\games has less than 1 MB free: a long demo can take " +
             need +
             ", and one cut short when the drive fills up is lost. Make room on \\\\nas\\games."},
        {"Quake 3 redirected", Quake3(), redirected,
         "\r\nRedirected: Windows put these scripts in " + store + "baseq3 instead of " + pf +
             "baseq3, as Wrax runs without administrator rights in a protected folder such as "
             "Program Files. quake3.exe finds them there; ioquake3, Quake3e, CNQ3 and oDFe read "
             "the game folder itself and do not. Wrax keeps them in " +
             appData +
             "Quake3\\baseq3 too, which ioquake3 searches first. Move the game out of Program "
             "Files, or give your user write access to " +
             pf + "baseq3."},
        {"Quake 2 redirected", Quake2(), quake2Redirected,
         "\r\nRedirected: Windows put these scripts in C:\\VS\\Program Files\\Quake2\\baseq2 "
         "instead of C:\\Program Files\\Quake2\\baseq2, as Wrax runs without administrator "
         "rights in a protected folder such as Program Files. quake2.exe and r1q2 find them "
         "there; Yamagi Quake II, Q2PRO and KMQuake2 read the game folder itself and do not. "
         "Move the game out of Program Files, or give your user write access to "
         "C:\\Program Files\\Quake2\\baseq2."},
        {"a config that records by itself", Quake3(), autoRecording,
         "\r\nRecords by itself: " + pf +
             "baseq3\\q3config.cfg sets cl_autoRecordDemo, so the game starts a demo of its own "
             "at every map: the start key then answers \"Already recording.\" and demos take "
             "the game's own names. Type cl_autoRecordDemo 0 in the game's console."
             "\r\nRecords by itself: " +
             appData +
             "Quake3\\defrag\\q3config.cfg sets cl_autoRecordDemo for the mod defrag, so the "
             "game starts a demo of its own at every map: the start key then answers \"Already "
             "recording.\" and demos take the game's own names. Type cl_autoRecordDemo 0 in the "
             "game's console."},
        {"a recording cut short", Quake3(), cutShort,
         "\r\nRecording cut short: " + pf +
             "baseq3\\demos\\ctf_09Jan00-211407.tmp was never finished (the game crashed or was "
             "ended while recording), so the game and demo tools do not list it. Rename it to "
             "end in .dm_68 instead of .tmp (.dm_71 if the server ran Quake3e's own protocol) "
             "to keep it."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChecksText(c.game, c.checks), c.text) << c.what;
        // Every case sets some check, so Found() must be true for each.
        EXPECT_TRUE(c.checks.Found()) << c.what;
    }
}

TEST(Texts, ALiveStartScriptLeftBehindIsToldWithItsTimeItsNameAndTheDemosChangedSince) {
    // No script left live gives an empty string.
    EXPECT_EQ(LeftLiveText(std::nullopt), "");
    const std::string script = "C:\\Quake3\\baseq3\\wrax1.cfg";
    const std::string said =
        "\r\nNot closed last time: Wrax last wrote C:\\Quake3\\baseq3\\wrax1.cfg on 2000-01-09 "
        "at 06:05:09 and ended without making it idle (a crash, a hang, or End task in the Task "
        "Manager), so every start key press since then recorded under one name, "
        "ctf_09Jan00-060459, each recording over the last. ";
    const std::string next = " Next time, start Wrax again before you record.";
    const struct {
        const char* what;
        std::vector<std::string> changed;
        std::string text;
    } cases[] = {
        {"no demo since", {}, said + "No demo of that name changed after that." + next},
        {"one demo since",
         {"C:\\Quake3\\baseq3\\demos\\ctf_09Jan00-060459.dm_68"},
         said +
             "C:\\Quake3\\baseq3\\demos\\ctf_09Jan00-060459.dm_68 changed after that: it may "
             "hold only the last of several recordings. Check that demo." +
             next},
        {"demos in two folders",
         {"C:\\Quake3\\baseq3\\demos\\ctf_09Jan00-060459.dm_68",
          "C:\\Quake3\\cpma\\demos\\ctf_09Jan00-060459.dm_68"},
         said +
             "C:\\Quake3\\baseq3\\demos\\ctf_09Jan00-060459.dm_68 and "
             "C:\\Quake3\\cpma\\demos\\ctf_09Jan00-060459.dm_68 changed after that: each may "
             "hold only the last of several recordings. Check those demos." +
             next},
    };
    for (const auto& c : cases) {
        // The fields are the script's path, the moment it was last written, the one name every
        // recording took, and the demos changed since. That list picks the wording: none, one
        // demo, or two joined by "and" in the plural.
        EXPECT_EQ(LeftLiveText(LeftLiveScript{
                      script, {2000, 1, 9, 6, 5, 9}, "ctf_09Jan00-060459", c.changed}),
                  c.text)
            << c.what;
    }
}

TEST(Texts, TheUnwatchedLineCountsTheFoldersAndSaysWhatToDo) {
    // The count goes into the line as given.
    EXPECT_EQ(UnwatchedFoldersLine(17),
              "Folders not watched (too many, or no change notification there): 17. Wait 10 "
              "seconds after a recording in one of them before the next, or it may record over "
              "the last demo.");
}

}  // namespace
}  // namespace wrax
