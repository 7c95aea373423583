#include "demo_search.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "demo_name.h"
#include "installed_games.h"

namespace wrax {
namespace {

using testing::kJan9;

const std::string kName = "ctf_09Jan00-062529";

// Both games installed, with their base demos folders and a mod of Quake 3's.
class DemoSearch : public ::testing::Test, protected testing::InstalledGames {
  protected:
    DemoSearch() {
        for (const char* folder :
             {"Quake2/baseq2/demos", "Quake3/baseq3/demos", "Quake3/cpma/demos"}) {
            temp.MakeFolder(folder);
        }
        state.NamePrefix = "ctf_";
    }

    // The name a pass of the program finds, what it keeps kept from one to the next.
    std::string Pass(testing::Passes& kept) { return kept.Pass(state, kJan9); }
    bool Told(testing::Passes& kept, const std::string& folder) { return kept.Told(state, folder); }
};

TEST_F(DemoSearch, OnlyAGamesOwnDemoInADemosFolderTakesAName) {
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
        EXPECT_EQ(testing::FirstPassName(state, kJan9), c.takesTheName ? kName + "-2" : kName)
            << c.file;
        std::filesystem::remove(temp.Native(c.file));
    }
}

TEST_F(DemoSearch, AFreshNameIsNumberedPastEveryDemoOnDisk) {
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName);
    temp.Write("Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", "");
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName + "-2");
    temp.Write("Quake2/baseq2/demos/ctf_09Jan00-062529-2.dm2", "");
    temp.Write("Quake3/cpma/demos/ctf_09Jan00-062529-3.dm_71", "");
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName + "-4");

    // A game that is no longer installed there no longer counts.
    std::filesystem::remove(temp.Native("Quake3/quake3.exe"));
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName);
}

TEST_F(DemoSearch, OnlyADemoNamedAsThisProgramNumbersTakesANumber) {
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
        EXPECT_EQ(testing::FirstPassName(state, kJan9), kName + c.fresh) << c.ending;
        std::filesystem::remove(temp.Native(file));
    }
    // A folder is no demo.
    temp.MakeFolder("Quake3/baseq3/demos/ctf_09Jan00-062529-2.dm_68");
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName + "-2");
}

TEST_F(DemoSearch, TheFirstFreeNumberIsFoundAmongThousands) {
    // Numbers 1 to 3000 in the base, 1234 missing; as many of another moment in the mod.
    temp.Write("Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", "");
    for (int number = 2; number <= 3000; ++number) {
        if (number != 1234) {
            temp.Write("Quake3/baseq3/demos/" + kName + "-" + std::to_string(number) + ".dm_68",
                       "");
        }
        temp.Write("Quake3/cpma/demos/ctf_09Jan00-062530-" + std::to_string(number) + ".dm_68", "");
    }
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName + "-1234");
    temp.Write("Quake2/baseq2/demos/" + kName + "-1234.dm2", "");
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName + "-3001");
}

TEST_F(DemoSearch, KeptListingsFollowEveryDemoThatComesOrGoes) {
    auto settle = [&] {
        for (const char* folder :
             {"Quake2/baseq2/demos", "Quake3/baseq3/demos", "Quake3/cpma/demos"}) {
            temp.SetChangedLongAgo(folder);
        }
    };
    settle();
    testing::Passes listings;
    // Every watch refused: the folders' times alone tell of a change.
    listings.watcher.refusing = true;
    EXPECT_EQ(Pass(listings), kName);
    temp.Write("Quake3/cpma/demos/" + kName + ".dm_68", "");
    EXPECT_EQ(Pass(listings), kName + "-2");
    std::filesystem::remove(temp.Native("Quake3/cpma/demos/" + kName + ".dm_68"));
    EXPECT_EQ(Pass(listings), kName);

    // A settled folder is not read again while its time of change stays: a name slipped in
    // behind the file system's back, its time set back, is seen by a fresh reading only.
    temp.Write("Quake2/baseq2/demos/" + kName + ".dm2", "");
    settle();
    EXPECT_EQ(Pass(listings), kName);
    EXPECT_EQ(testing::FirstPassName(state, kJan9), kName + "-2");
    // Unless a watch saw a change there: then it is read again, whatever its time says.
    EXPECT_TRUE(Told(listings, temp.Win("Quake2\\")));
    EXPECT_EQ(Pass(listings), kName + "-2");
    EXPECT_FALSE(Told(listings, temp.Win("Quake2\\baseq2\\demos\\")));
}

TEST_F(DemoSearch, AnyNewFileInADemosFolderTakesTheNameTheStartScriptHeld) {
    // The files there before the first look are no recording of this run.
    temp.Write("Quake3/baseq3/demos/old.dm_68", "");
    state.DemoName = "ctf_earlier";
    testing::Passes listings;
    state.DemoName = Pass(listings);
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
        state.DemoName = Pass(listings);
        EXPECT_EQ(state.DemoName, kName + c.fresh) << c.file;
    }
    // A file that goes, or nothing at all, takes no name.
    std::filesystem::remove(temp.Native("Quake3/baseq3/demos/ctf_09jan00-062529.dm_68"));
    EXPECT_EQ(Pass(listings), kName + "-4");
    EXPECT_FALSE(Told(listings, temp.Win("Quake3\\")));
    // Told by the watch, the name is taken before the next pass.
    temp.Write("Quake3/cpma/demos/other.dm_68", "");
    EXPECT_TRUE(Told(listings, temp.Win("Quake3\\cpma\\demos\\")));
    EXPECT_EQ(Pass(listings), kName + "-5");
}

TEST_F(DemoSearch, ANumberThatShortensThePrefixIsLookedUpUnderItsOwnStem) {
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
    EXPECT_EQ(testing::FirstPassName(state, kJan9), name(10));
    for (int number = 10; number <= 99; ++number) {
        temp.Write("Quake3/baseq3/demos/" + name(number) + ".dm_68", "");
    }
    EXPECT_EQ(testing::FirstPassName(state, kJan9), name(100));
}

TEST_F(DemoSearch, QuakeTwosRulesHoldWhileItIsInstalled) {
    state.NamePrefix = "";
    state.NameFormat = "-_-";
    EXPECT_EQ(testing::FirstPassName(state, kJan9), "__-");
    temp.Write("Quake3/baseq3/demos/__-.dm_68", "");
    EXPECT_EQ(testing::FirstPassName(state, kJan9), "__--2");

    // The original's demo path limit goes with it.
    state.NamePrefix = std::string(70, 'p');
    temp.MakeFolder("Quake2/" + std::string(150, 'm'));
    EXPECT_EQ(testing::FirstPassName(state, kJan9).size(), kMinDemoNameBytes);

    std::filesystem::remove(temp.Native("Quake2/quake2.exe"));
    EXPECT_EQ(testing::FirstPassName(state, kJan9).size(), kMaxDemoNameBytes);
    state.NamePrefix = "";
    EXPECT_EQ(testing::FirstPassName(state, kJan9), "-_-");
}

// id-Software/Quake-2 client/cl_main.c CL_Record_f builds "./<game dir>/demos/<name>.dm2" in
// 128 bytes, the closing zero among them (qcommon/files.c: the basedir is "."); Windows opens it
// from the game folder, the whole path within 260 characters.
TEST_F(DemoSearch, QuakeTwosNameFitsThePathTheOriginalOpensFromItsGameFolder) {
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
        testing::TempFolder games;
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
        std::string name = testing::FirstPassName(state, kJan9);
        EXPECT_EQ(name.size(), c.nameBytes) << name;
        EXPECT_EQ(name.substr(name.size() - 14), "09Jan00-062529");
        if (c.modBytes != 0) {
            EXPECT_EQ(("./" + std::string(c.modBytes, 'm') + "/demos/" + name + ".dm2").size(),
                      127u)
                << name;
        }
    }
}

TEST_F(DemoSearch, TheLastDemoIsTheLastGamesDemoThatCameSpelledAsOnDisk) {
    temp.Write("Quake3/baseq3/demos/old.dm_68", "");
    testing::Passes listings;
    Pass(listings);
    EXPECT_EQ(listings.recorder.LastDemo(), "")
        << "a demo there before the first look did not come";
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
        Pass(listings);
        EXPECT_EQ(listings.recorder.LastDemo(), temp.Win(c.last)) << c.file;
    }
}

TEST_F(DemoSearch, ADeviceNameIsNeverLookedUp) {
    state.NamePrefix = "nul.";
    temp.Write("Quake3/baseq3/demos/nul_09Jan00-062529.dm_68", "");
    temp.Write("Quake3/baseq3/demos/nul_09Jan00-062529-2.dm_68", "");
    EXPECT_EQ(testing::FirstPassName(state, kJan9), "nul_09Jan00-062529-3");
}

#ifndef _WIN32
// Natively only: a hundred thousand files are quick to make there.
TEST_F(DemoSearch, WithEveryNumberTakenTheMomentsOwnNameIsTheAnswer) {
    state.NameFormat = "-_-";
    temp.Write("Quake3/baseq3/demos/ctf_-_-.dm_68", "");
    for (int number = 2; number <= kMaxDemoNumber; ++number) {
        temp.Write("Quake3/baseq3/demos/ctf_-_--" + std::to_string(number) + ".dm_68", "");
    }
    EXPECT_EQ(testing::FirstPassName(state, kJan9), "ctf_-_-");
}
#endif

}  // namespace
}  // namespace wrax
