#include "demo_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_name.h"
#include "temp_folder.h"

#ifndef _WIN32
#include "platform_testing.h"
#endif

namespace wrax {
namespace {

using testing::TempFolder;

const Moment kJan9 = {2000, 1, 9, 6, 25, 29};
const std::string kName = "ctf_09Jan00-062529";

// Both games installed in a temporary folder, with their base and a mod folder.
class DemoFiles : public ::testing::Test {
  protected:
    DemoFiles() {
        for (const char* folder :
             {"Quake2/baseq2/demos", "Quake3/baseq3/demos", "Quake3/cpma/demos"}) {
            temp.MakeFolder(folder);
        }
        temp.Write("Quake2/quake2.exe", "");
        temp.Write("Quake3/quake3.exe", "");
        SetGameFolder(state, Quake2(), temp.Win("Quake2\\"));
        SetGameFolder(state, Quake3(), temp.Win("Quake3\\"));
        state.NamePrefix = "ctf_";
    }

    TempFolder temp;
    AppState state;
};

TEST_F(DemoFiles, OnlyAGamesOwnDemoInADemosFolderTakesAName) {
    struct Case {
        const char* file;
        bool takesTheName;
    };
    const Case cases[] = {
        {"Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", true},
        {"Quake3/cpma/demos/ctf_09Jan00-062529.dm_71", true},
        {"Quake3/baseq3/demos/CTF_09jan00-062529.DM_68", true},
        {"Quake2/baseq2/demos/ctf_09Jan00-062529.dm2", true},
        {"Quake2/baseq2/demos/ctf_09Jan00-062529.dm_68", false},
        {"Quake3/baseq3/demos/ctf_09Jan00-062529.dm_", false},
        {"Quake3/baseq3/demos/ctf_09Jan00-062529.txt", false},
        {"Quake3/baseq3/demos/ctf_09Jan00-062529-2.dm_68", false},
        {"Quake3/baseq3/ctf_09Jan00-062529.dm_68", false},
    };
    for (const Case& c : cases) {
        temp.Write(c.file, "");
        EXPECT_EQ(FreshDemoName(state, kJan9), c.takesTheName ? kName + "-2" : kName) << c.file;
        std::filesystem::remove(temp.Native(c.file));
    }
}

TEST_F(DemoFiles, AFreshNameIsNumberedPastEveryDemoOnDisk) {
    EXPECT_EQ(FreshDemoName(state, kJan9), kName);
    temp.Write("Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-2");
    temp.Write("Quake2/baseq2/demos/ctf_09Jan00-062529-2.dm2", "");
    temp.Write("Quake3/cpma/demos/ctf_09Jan00-062529-3.dm_71", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-4");

    // A game that is no longer installed there no longer counts.
    std::filesystem::remove(temp.Native("Quake3/quake3.exe"));
    EXPECT_EQ(FreshDemoName(state, kJan9), kName);
}

TEST_F(DemoFiles, OnlyADemoNamedAsThisProgramNumbersTakesANumber) {
    struct Case {
        const char* ending;  // after the name, in Quake 3's base demos folder
        const char* fresh;   // the next name's ending
    };
    const Case cases[] = {
        {"-2.dm_68", "-3"},
        {"-2.TMP", "-3"},
        {"-2.dm_", "-2"},
        {"-2.dm2", "-2"},
        {"-02.dm_68", "-2"},
        {"-1.dm_68", "-2"},
        {"-.dm_68", "-2"},
        {"-2x.dm_68", "-2"},
        {"--2.dm_68", "-2"},
        {"-2-2.dm_68", "-2"},
        {"-99999999999999999999.dm_68", "-2"},
        {"-2", "-2"},
    };
    temp.Write("Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", "");
    for (const Case& c : cases) {
        const std::string file = std::string("Quake3/baseq3/demos/ctf_09Jan00-062529") + c.ending;
        temp.Write(file, "");
        EXPECT_EQ(FreshDemoName(state, kJan9), kName + c.fresh) << c.ending;
        std::filesystem::remove(temp.Native(file));
    }
    // A folder is no demo.
    temp.MakeFolder("Quake3/baseq3/demos/ctf_09Jan00-062529-2.dm_68");
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-2");
}

TEST_F(DemoFiles, TheFirstFreeNumberIsFoundAmongThousands) {
    // Numbers 1 to 3000 in the base, 1234 missing; as many of another moment in the mod.
    temp.Write("Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", "");
    for (int number = 2; number <= 3000; ++number) {
        if (number != 1234) {
            temp.Write("Quake3/baseq3/demos/" + kName + "-" + std::to_string(number) + ".dm_68",
                       "");
        }
        temp.Write("Quake3/cpma/demos/ctf_09Jan00-062530-" + std::to_string(number) + ".dm_68", "");
    }
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-1234");
    temp.Write("Quake2/baseq2/demos/" + kName + "-1234.dm2", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-3001");
}

TEST_F(DemoFiles, KeptListingsFollowEveryDemoThatComesOrGoes) {
    auto settle = [&] {
        for (const char* folder :
             {"Quake2/baseq2/demos", "Quake3/baseq3/demos", "Quake3/cpma/demos"}) {
            temp.SetChangedLongAgo(folder);
        }
    };
    settle();
    DemoListings listings;
    EXPECT_EQ(FreshDemoName(state, kJan9, listings), kName);
    temp.Write("Quake3/cpma/demos/" + kName + ".dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9, listings), kName + "-2");
    std::filesystem::remove(temp.Native("Quake3/cpma/demos/" + kName + ".dm_68"));
    EXPECT_EQ(FreshDemoName(state, kJan9, listings), kName);

    // A settled folder is not read again while its time of change stays: a name slipped in
    // behind the file system's back, its time set back, is seen by a fresh reading only.
    temp.Write("Quake2/baseq2/demos/" + kName + ".dm2", "");
    settle();
    EXPECT_EQ(FreshDemoName(state, kJan9, listings), kName);
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-2");
    // Unless a watch saw a change there: then it is read again, whatever its time says.
    EXPECT_TRUE(DemoAppeared(state, temp.Win("Quake2\\"), listings));
    EXPECT_EQ(FreshDemoName(state, kJan9, listings), kName + "-2");
    EXPECT_FALSE(DemoAppeared(state, temp.Win("Quake2\\baseq2\\demos\\"), listings));
}

TEST_F(DemoFiles, AnyNewFileInADemosFolderTakesTheNameTheStartScriptHeld) {
    // The files there before the first look are no recording of this run.
    temp.Write("Quake3/baseq3/demos/old.dm_68", "");
    state.DemoName = "ctf_earlier";
    DemoListings listings;
    state.DemoName = FreshDemoName(state, kJan9, listings);
    ASSERT_EQ(state.DemoName, kName);

    // A client that wrote the name its own way, in the base, then in a mod folder it has just
    // made: either way the name the game was given counts as taken.
    struct Case {
        const char* file;
        const char* fresh;
    };
    const Case cases[] = {
        {"Quake3/baseq3/demos/ctf_09jan00-062529.dm_68", "-2"},
        {"Quake3/baseq3/demos/J_rg_whatever.dm_68", "-3"},
        {"Quake2/newmod/demos/J_rg_whatever.dm2", "-4"},
    };
    for (const Case& c : cases) {
        temp.MakeFolder(std::filesystem::path(c.file).parent_path().string());
        temp.Write(c.file, "");
        state.DemoName = FreshDemoName(state, kJan9, listings);
        EXPECT_EQ(state.DemoName, kName + c.fresh) << c.file;
    }
    // A file that goes, or nothing at all, takes no name.
    std::filesystem::remove(temp.Native("Quake3/baseq3/demos/ctf_09jan00-062529.dm_68"));
    EXPECT_EQ(FreshDemoName(state, kJan9, listings), kName + "-4");
    EXPECT_FALSE(DemoAppeared(state, temp.Win("Quake3\\"), listings));
    // Told by the watch, the name is taken before the next pass.
    temp.Write("Quake3/cpma/demos/other.dm_68", "");
    EXPECT_TRUE(DemoAppeared(state, temp.Win("Quake3\\cpma\\demos\\"), listings));
    EXPECT_EQ(FreshDemoName(state, kJan9, listings), kName + "-5");
}

TEST_F(DemoFiles, TheLastDemoIsTheLastGamesDemoThatCameSpelledAsOnDisk) {
    temp.Write("Quake3/baseq3/demos/old.dm_68", "");
    DemoListings listings;
    FreshDemoName(state, kJan9, listings);
    EXPECT_EQ(listings.LastDemo(), "") << "a demo there before the first look did not come";
    struct Case {
        const char* file;
        const char* last;
    };
    const Case cases[] = {
        {"Quake3/baseq3/demos/Duel_Final.DM_68", "Quake3\\baseq3\\demos\\Duel_Final.DM_68"},
        // Quake3e's recording until "stoprecord" renames it, and a file of the player's.
        {"Quake3/baseq3/demos/Duel_Next.tmp", "Quake3\\baseq3\\demos\\Duel_Final.DM_68"},
        {"Quake3/baseq3/demos/notes.txt", "Quake3\\baseq3\\demos\\Duel_Final.DM_68"},
        {"Quake3/baseq3/demos/Duel_Next.dm_68", "Quake3\\baseq3\\demos\\Duel_Next.dm_68"},
        {"Quake3/cpma/demos/ctf.dm_71", "Quake3\\cpma\\demos\\ctf.dm_71"},
        // Q2PRO's compressed demo.
        {"Quake2/baseq2/demos/q2pro.dm2.gz", "Quake2\\baseq2\\demos\\q2pro.dm2.gz"},
    };
    for (const Case& c : cases) {
        temp.Write(c.file, "");
        FreshDemoName(state, kJan9, listings);
        EXPECT_EQ(listings.LastDemo(), temp.Win(c.last)) << c.file;
    }
}

TEST_F(DemoFiles, TheDemosFoldersComeRootsFirstThenBasesThenModsInTurn) {
    temp.MakeFolder("Quake2/rogue");
    temp.MakeFolder("Quake2/xatrix/demos");
    using Kind = DemoFolderKind;
    const std::vector<DemoFolder> expected = {
        {temp.Win("Quake2\\"), 0, Kind::GameFolder, true},
        {temp.Win("Quake3\\"), 1, Kind::GameFolder, true},
        {temp.Win("Quake2\\baseq2\\demos\\"), 0, Kind::Base, true},
        {temp.Win("Quake3\\baseq3\\demos\\"), 1, Kind::Base, true},
        {temp.Win("Quake2\\rogue\\demos\\"), 0, Kind::Mod, false},
        {temp.Win("Quake3\\cpma\\demos\\"), 1, Kind::Mod, true},
        {temp.Win("Quake2\\xatrix\\demos\\"), 0, Kind::Mod, true},
    };
    std::vector<DemoFolder> folders = DemoFolders(state);
    // Each game's mods in the order the system lists them.
    auto byPath = [](const DemoFolder& a, const DemoFolder& b) { return a.path < b.path; };
    std::sort(folders.begin() + 4, folders.end(), byPath);
    std::vector<DemoFolder> sorted = expected;
    std::sort(sorted.begin() + 4, sorted.end(), byPath);
    EXPECT_EQ(folders, sorted);

    // A game not installed has none.
    std::filesystem::remove(temp.Native("Quake2/quake2.exe"));
    SetGameFolder(state, Quake3(), temp.Win("Nowhere\\"));
    temp.MakeFolder("Nowhere");
    temp.Write("Nowhere/quake3.exe", "");
    EXPECT_EQ(DemoFolders(state),
              (std::vector<DemoFolder>{{temp.Win("Nowhere\\"), 1, Kind::GameFolder, true}}));
    std::filesystem::remove_all(temp.Native("Nowhere"));
    EXPECT_TRUE(DemoFolders(state).empty());
}

// Folders of two games, as DemoFolders orders them: `roots` of each, then a base of each, then
// `mods` of each in turn (Quake 2's first, `quake3Mods` of Quake 3's).
std::vector<DemoFolder> SomeFolders(size_t quake2Mods, size_t quake3Mods, bool demosMade = true) {
    using Kind = DemoFolderKind;
    std::vector<DemoFolder> folders = {
        {"C:\\Quake2\\", 0, Kind::GameFolder, true},
        {"C:\\Quake3\\", 1, Kind::GameFolder, true},
        {"C:\\Users\\me\\AppData\\Roaming\\Quake3\\", 1, Kind::UserFolder, true},
        {"C:\\Quake2\\baseq2\\demos\\", 0, Kind::Base, demosMade},
        {"C:\\Quake3\\baseq3\\demos\\", 1, Kind::Base, demosMade},
    };
    for (size_t turn = 0; turn < std::max(quake2Mods, quake3Mods); ++turn) {
        if (turn < quake2Mods) {
            folders.push_back(
                {"C:\\Quake2\\m" + std::to_string(turn) + "\\demos\\", 0, Kind::Mod, demosMade});
        }
        if (turn < quake3Mods) {
            folders.push_back(
                {"C:\\Quake3\\m" + std::to_string(turn) + "\\demos\\", 1, Kind::Mod, demosMade});
        }
    }
    return folders;
}

TEST(WatchPlan, EveryFolderInOrderWhileTheyFit) {
    const std::vector<DemoFolder> folders = SomeFolders(2, 1);
    WatchPlan plan = PlanWatch(folders);
    ASSERT_EQ(plan.targets.size(), folders.size());
    EXPECT_EQ(plan.leftOut, (std::array<size_t, kGameCount>{}));
    for (size_t index = 0; index < folders.size(); ++index) {
        const bool root = index < 3;
        EXPECT_EQ(
            plan.targets[index],
            (WatchTarget{folders[index].path, false,
                         root ? WatchFor::NewFolders : WatchFor::NewFiles, folders[index].game}))
            << index;
    }
    // A demos folder not made yet: its parent, for the folder the game makes at its first
    // recording there.
    plan = PlanWatch(SomeFolders(1, 0, false));
    EXPECT_EQ(plan.targets[3],
              (WatchTarget{"C:\\Quake2\\baseq2\\", false, WatchFor::NewFolders, 0}));
    EXPECT_EQ(plan.targets[5], (WatchTarget{"C:\\Quake2\\m0\\", false, WatchFor::NewFolders, 0}));
}

TEST(WatchPlan, BeyondTheLimitTheLastAreLeftOutAndTheirGamesRootsWatchTheirTrees) {
    struct Case {
        size_t quake2Mods, quake3Mods, limit;
        std::array<size_t, kGameCount> leftOut;
    };
    const Case cases[] = {
        // Roots and bases always fit; mods go in turn, so the game with more loses more.
        {80, 0, kMaxWatchedFolders, {22, 0}},  {40, 40, kMaxWatchedFolders, {11, 11}},
        {40, 30, kMaxWatchedFolders, {11, 1}}, {0, 70, kMaxWatchedFolders, {0, 12}},
        {29, 29, kMaxWatchedFolders, {0, 0}},  {1, 0, 1, {2, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<DemoFolder> folders = SomeFolders(c.quake2Mods, c.quake3Mods);
        WatchPlan plan = PlanWatch(folders, c.limit);
        SCOPED_TRACE(std::to_string(c.quake2Mods) + " and " + std::to_string(c.quake3Mods));
        EXPECT_EQ(plan.leftOut, c.leftOut);
        ASSERT_EQ(plan.targets.size(), std::min(c.limit, folders.size()));
        for (size_t index = 0; index < plan.targets.size(); ++index) {
            const DemoFolder& folder = folders[index];
            const bool root = index < 3;
            const bool tree = root && c.leftOut[folder.game] > 0;
            EXPECT_EQ(plan.targets[index],
                      (WatchTarget{folder.path, tree,
                                   root && !tree ? WatchFor::NewFolders : WatchFor::NewFiles,
                                   folder.game}))
                << index;
        }
    }
}

TEST_F(DemoFiles, ANumberThatShortensThePrefixIsLookedUpUnderItsOwnStem) {
    // A name of 63 bytes: each longer number takes another byte of the prefix.
    state.NamePrefix = std::string(60, 'p');
    auto name = [&](int number) {
        return MakeDemoName(state.NamePrefix, state.NameFormat, kJan9, number);
    };
    ASSERT_EQ(name(1).size(), kMaxDemoNameBytes);
    ASSERT_NE(name(2).substr(0, 61), name(1).substr(0, 61));
    for (int number = 1; number <= 9; ++number) {
        temp.Write("Quake3/baseq3/demos/" + name(number) + ".dm_68", "");
    }
    // Numbered past the full name: not a name of this program.
    temp.Write("Quake3/baseq3/demos/" + name(1) + "-10.dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), name(10));
    for (int number = 10; number <= 99; ++number) {
        temp.Write("Quake3/baseq3/demos/" + name(number) + ".dm_68", "");
    }
    EXPECT_EQ(FreshDemoName(state, kJan9), name(100));
}

TEST_F(DemoFiles, QuakeTwosRulesHoldWhileItIsInstalled) {
    state.NamePrefix = "";
    state.NameFormat = "-_-";
    EXPECT_EQ(FreshDemoName(state, kJan9), "__-");
    temp.Write("Quake3/baseq3/demos/__-.dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), "__--2");

    // The original's demo path, "./<game dir>/demos/<name>.dm2", fits its 128 bytes with the
    // longest subfolder as the game dir.
    state.NamePrefix = std::string(70, 'p');
    state.NameFormat = "ddmmmyy-hhnnss";
    // A game dir that leaves a name 40 bytes.
    const std::string mod(127 - std::string("./").size() - std::string("/demos/.dm2").size() - 40,
                          'm');
    temp.MakeFolder("Quake2/" + mod);
    std::string name = FreshDemoName(state, kJan9);
    EXPECT_EQ(name.size(), 40u) << name;
    EXPECT_EQ(("./" + mod + "/demos/" + name + ".dm2").size(), 127u) << name;
    EXPECT_EQ(name.substr(name.size() - 14), "09Jan00-062529");
    // However deep, a name keeps room for its time and number.
    temp.MakeFolder("Quake2/" + std::string(150, 'm'));
    EXPECT_EQ(FreshDemoName(state, kJan9).size(), kMinDemoNameBytes);

    std::filesystem::remove(temp.Native("Quake2/quake2.exe"));
    EXPECT_EQ(FreshDemoName(state, kJan9).size(), kMaxDemoNameBytes);
    state.NamePrefix = "";
    state.NameFormat = "-_-";
    EXPECT_EQ(FreshDemoName(state, kJan9), "-_-");
}

// id-Software/Quake-2 client/cl_main.c CL_Record_f builds "./<game dir>/demos/<name>.dm2" in
// 128 bytes, the closing zero among them (qcommon/files.c: the basedir is "."); Windows opens it
// from the game folder, the whole path within 260 characters.
TEST_F(DemoFiles, QuakeTwosNameFitsThePathTheOriginalOpensFromItsGameFolder) {
    state.NamePrefix = std::string(70, 'p');
    const std::string steam = "Steam\\steamapps\\common\\Quake 2\\";
    struct Case {
        const char* name;
        // The game folder's length; 0 for Steam's folders below the temporary one.
        size_t folderBytes;
        size_t modBytes;
        size_t nameBytes;
    };
    const Case cases[] = {
        {"Steam's long folder leaves the whole name", 0, 0, kMaxDemoNameBytes},
        {"a long mod name shortens it", 0, 70,
         127 - std::string("./").size() - 70 - std::string("/demos/.dm2").size()},
        {"a folder near Windows' limit shortens it", 200, 0,
         259 - 200 - std::string("baseq2\\demos\\.dm2").size()},
        {"however deep, room for the time and a number", 230, 0, kMinDemoNameBytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder games;
        std::string folder = steam;
        if (c.folderBytes != 0) {
            // Folders of at most 100 characters each, to the whole length asked.
            folder.clear();
            for (size_t left = c.folderBytes - games.Win().size(); left > 0;) {
                size_t part = left > 101 ? 90 : left - 1;
                folder += std::string(part, 'f') + '\\';
                left -= part + 1;
            }
        }
        games.MakeFolder(folder + "baseq2");
        games.Write(folder + "quake2.exe", "");
        if (c.modBytes != 0) {
            games.MakeFolder(folder + std::string(c.modBytes, 'm'));
        }
        SetGameFolder(state, Quake2(), games.Win(folder));
        if (c.folderBytes != 0) {
            ASSERT_EQ(state.Q2Folder.size(), c.folderBytes);
        }
        std::string name = FreshDemoName(state, kJan9);
        EXPECT_EQ(name.size(), c.nameBytes) << name;
        EXPECT_EQ(name.substr(name.size() - 14), "09Jan00-062529");
    }
}

TEST_F(DemoFiles, ADeviceNameIsNeverLookedUp) {
    state.NamePrefix = "nul.";
    temp.Write("Quake3/baseq3/demos/nul_09Jan00-062529.dm_68", "");
    temp.Write("Quake3/baseq3/demos/nul_09Jan00-062529-2.dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), "nul_09Jan00-062529-3");
}

#ifndef _WIN32
TEST_F(DemoFiles, APortsFolderForTheUserIsWatchedToo) {
    temp.MakeFolder("AppData/Quake3/baseq3/demos");
    platform::testing::SetKnownFolder(platform::KnownFolder::RoamingAppData, temp.Win("AppData\\"));
    const std::vector<DemoFolder> folders = DemoFolders(state);
    ASSERT_EQ(folders.size(), 7u);
    EXPECT_EQ(folders[2],
              (DemoFolder{temp.Win("AppData\\Quake3\\"), 1, DemoFolderKind::UserFolder, true}));
    EXPECT_EQ(folders[5], (DemoFolder{temp.Win("AppData\\Quake3\\baseq3\\demos\\"), 1,
                                      DemoFolderKind::Base, true}));
    temp.Write("AppData/Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-2");
    platform::testing::SetKnownFolder(platform::KnownFolder::RoamingAppData, "");
}

// Natively only: a hundred thousand files are quick to make there.
TEST_F(DemoFiles, WithEveryNumberTakenTheMomentsOwnNameIsTheAnswer) {
    state.NameFormat = "-_-";
    temp.Write("Quake3/baseq3/demos/ctf_-_-.dm_68", "");
    for (int number = 2; number <= kMaxDemoNumber; ++number) {
        temp.Write("Quake3/baseq3/demos/ctf_-_--" + std::to_string(number) + ".dm_68", "");
    }
    EXPECT_EQ(FreshDemoName(state, kJan9), "ctf_-_-");
}
#endif

}  // namespace
}  // namespace wrax
