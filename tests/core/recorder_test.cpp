#include "recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixed_files.h"
#include "ansi_text.h"
#include "installed_games.h"

namespace wrax {
namespace {

using testing::kJan9;

const std::string kName = "09Jan00-062529";

// Both games installed, with their base demos folders, and the program's passes over them.
class RecorderTest : public ::testing::Test, protected testing::InstalledGames {
  protected:
    RecorderTest() {
        temp.MakeFolder("Quake2/baseq2/demos");
        temp.MakeFolder("Quake3/baseq3/demos");
    }

    // Nothing on disk changes the folders' times again but what a test does after this.
    void Settle() {
        for (const char* folder : {"Quake2", "Quake2/baseq2/demos", "Quake3", "Quake3/baseq3",
                                   "Quake3/baseq3/demos", "Quake3/cpma", "Quake3/cpma/demos"}) {
            if (temp.Exists(folder)) {
                temp.SetChangedLongAgo(folder);
            }
        }
    }

    // The name a pass at `now` gives, and the state holding it, as the program's does.
    std::string Pass(const Moment& now = kJan9) {
        passes.recorder.Pass(state, now);
        return state.DemoName;
    }

    testing::Passes passes;
};

// A change a watch told of that the message loop has not handled yet is the pass's to look at:
// each folder told, however many.
TEST_F(RecorderTest, EveryChangeToldButNotYetHandledIsLookedAtByThePass) {
    temp.MakeFolder("Quake3/cpma/demos");
    Settle();
    ASSERT_EQ(Pass(), kName);
    ASSERT_EQ(Pass(), kName) << "settled, the watches armed";
    temp.Write("Quake3/baseq3/demos/" + kName + ".dm_68", "");
    temp.Write("Quake3/cpma/demos/" + kName + "-2.dm_68", "");
    temp.Write("Quake2/baseq2/demos/" + kName + "-3.dm2", "");
    EXPECT_EQ(Pass(), kName + "-4");
}

// A watch follows the folder it was armed on: after a game folder is moved away and another put
// in its place, the old watch's silence says nothing of the new folder.
TEST_F(RecorderTest, AGameFolderReplacedUnderItsPathIsReadAfresh) {
    Settle();
    ASSERT_EQ(Pass(), kName);
    ASSERT_EQ(Pass(), kName);
    std::filesystem::rename(temp.Native("Quake3"), temp.Native("Quake3.old"));
    temp.MakeFolder("Quake3/baseq3/demos");
    temp.Write("Quake3/quake3.exe", "");
    temp.Write("Quake3/baseq3/demos/" + kName + ".dm_68", "");
    Settle();
    // The watches armed on the folder that moved away saw nothing.
    passes.watcher.deaf = true;
    EXPECT_EQ(Pass(), kName + "-2");
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax1.cfg"),
              testing::StartScriptFile("Quake3", kName + "-2"));
}

#ifndef _WIN32
// The same through a link, as a junction is on Windows: pointed at another tree in place, no name
// above it comes or goes.
TEST(RecorderLinks, AGameFolderLinkPointedElsewhereIsReadAfresh) {
    testing::TempFolder temp;
    for (const char* tree : {"a", "b"}) {
        temp.MakeFolder(std::string(tree) + "/baseq3/demos");
        temp.Write(std::string(tree) + "/quake3.exe", "");
    }
    temp.Write("b/baseq3/demos/" + kName + ".dm_68", "");
    // Both demos folders carry the same time of change, as a copy restored from a backup may.
    for (const char* folder : {"a", "a/baseq3/demos", "b", "b/baseq3/demos"}) {
        temp.SetChangedLongAgo(folder);
    }
    std::filesystem::create_directory_symlink(temp.Native("a"), temp.Native("Quake3"));
    AppState state;
    SetGameFolder(state, Quake3(), temp.Win("Quake3\\"));
    testing::Passes passes;
    for (int pass = 0; pass < 3; ++pass) {
        passes.recorder.Pass(state, kJan9);
    }
    ASSERT_EQ(state.DemoName, kName);
    std::filesystem::create_directory_symlink(temp.Native("b"), temp.Native("Quake3.new"));
    std::filesystem::rename(temp.Native("Quake3.new"), temp.Native("Quake3"));
    passes.watcher.deaf = true;
    passes.recorder.Pass(state, kJan9);
    EXPECT_EQ(state.DemoName, kName + "-2");
}
#endif

// However the games share folders, each is served in its own base folder with its own scripts,
// its name clear of every demo of its mods, and another game's base or game folder is no mod of
// its.
TEST(RecorderLayouts, EachGameKeepsItsOwnScriptsAndNamesWhereverItIs) {
    struct Case {
        const char* name;
        const char* quake2;  // the game folders, below the temporary folder
        const char* quake3;
        const char* demo;  // taking Quake 2's name
    };
    const Case cases[] = {
        {"both games in one folder", "Games", "Games", "Games/baseq2/demos"},
        {"Quake 3 inside Quake 2's folder", "Quake2", "Quake2/Quake3", "Quake2/baseq2/demos"},
        {"a mod of Quake 2's named like Quake 3's base folder", "Quake2", "Quake3",
         "Quake2/baseq3/demos"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        AppState state;
        for (const GameInfo& game : kGames) {
            const std::string folder = &game == &Quake2() ? c.quake2 : c.quake3;
            temp.MakeFolder(folder + "/" + game.baseFolder);
            temp.Write(folder + "/" + *game.clients.begin()->programs.begin(), "");
            SetGameFolder(state, game, temp.Win(folder + "\\"));
        }
        temp.MakeFolder(c.demo);
        temp.Write(std::string(c.demo) + "/" + kName + ".dm2", "");
        testing::Passes passes;
        for (int pass = 0; pass < 2; ++pass) {
            passes.recorder.Pass(state, kJan9);
            for (const GameInfo& game : kGames) {
                const std::string base = std::string(&game == &Quake2() ? c.quake2 : c.quake3) +
                                         "/" + game.baseFolder + "/";
                EXPECT_EQ(temp.Read(base + kStartScriptName),
                          testing::StartScriptFile(game.id, kName + "-2"))
                    << game.id;
                EXPECT_EQ(temp.Read(base + kStopScriptName), testing::StopScriptFile(game.id))
                    << game.id;
            }
        }
        for (const GameInfo& game : kGames) {
            for (const GameRoot& root : passes.recorder.LastScan().Of(game).roots) {
                for (const GameDir& dir : root.gameDirs) {
                    for (const GameInfo& other : kGames) {
                        EXPECT_TRUE(&other == &game || dir.mod.empty() ||
                                    !SamePath(dir.path, state.*other.base))
                            << game.id << " takes " << dir.path << " for a mod";
                    }
                }
            }
        }
    }
}

// With both games in one folder, a mod's demos folder is theirs together: looked at once a pass,
// so what the ledger remembers of it holds, and only a demo that came is told as the last.
TEST(RecorderLayouts, AModOfBothGamesTellsOnlyTheDemoThatCame) {
    testing::TempFolder temp;
    AppState state;
    for (const GameInfo& game : kGames) {
        temp.MakeFolder(std::string("Games/") + game.baseFolder);
        temp.Write(std::string("Games/") + *game.clients.begin()->programs.begin(), "");
        SetGameFolder(state, game, temp.Win("Games\\"));
    }
    temp.MakeFolder("Games/cpma/demos");
    temp.Write("Games/cpma/demos/zz_old.dm_68", "");
    testing::Passes passes;
    for (int pass = 0; pass < 3; ++pass) {
        passes.recorder.Pass(state, kJan9);
    }
    EXPECT_EQ(passes.recorder.LastDemo(), "");
    temp.Write("Games/cpma/demos/duel.dm_68", "");
    passes.recorder.Pass(state, kJan9);
    EXPECT_EQ(passes.recorder.LastDemo(), temp.Win("Games\\cpma\\demos\\duel.dm_68"));
}

// The free room of a drive is asked once a minute, and again at once when a watched folder
// changed or the clock was set back.
TEST(RecorderFreeRoom, AskedOnceAMinuteAndAfterAChangeOrAClockSetBack) {
    testing::InstalledGames games;
    size_t asked = 0;
    testing::PollingWatcher watcher;
    Recorder recorder(watcher, [&](const std::string&) {
        ++asked;
        return std::optional<unsigned long long>(1ull << 40);
    });
    struct Step {
        const char* name;
        long long seconds;  // after the first pass
        bool changed;       // a watch told of a change before the pass
        bool asks;
    };
    const Step steps[] = {
        {"the first pass", 0, false, true}, {"59 seconds on", 59, false, false},
        {"60 seconds on", 60, false, true}, {"a pass later", 70, false, false},
        {"after a change", 80, true, true}, {"the clock set back", 79, false, true},
    };
    const long long start = SecondsOf(kJan9);
    // Once for each drive; the stand-in takes each game folder for a drive of its own.
    size_t drives = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.changed) {
            recorder.FolderChanged(games.state, games.temp.Win("Quake3\\"));
        }
        const size_t before = asked;
        Moment now = kJan9;
        now.second += static_cast<int>(step.seconds);
        ASSERT_EQ(SecondsOf(now), start + step.seconds);
        AppState state = games.state;
        recorder.Pass(state, now);
        if (drives == 0) {
            drives = asked;
            ASSERT_GT(drives, 0u);
        }
        EXPECT_EQ(asked - before, step.asks ? drives : 0u);
    }
}

}  // namespace
}  // namespace wrax
