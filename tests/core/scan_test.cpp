#include "scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "demo_search.h"
#include "installed_games.h"

namespace wrax {
namespace {

using testing::kJan9;

// Both games installed, with their base demos folders and a mod of Quake 3's.
class ScanTest : public ::testing::Test, protected testing::InstalledGames {
  protected:
    ScanTest() {
        temp.MakeFolder("Quake2/baseq2/demos");
        temp.MakeFolder("Quake3/baseq3/demos");
        temp.MakeFolder("Quake3/cpma/demos");
    }

    // The roots of the game a pass's scan finds, with their game dirs.
    std::vector<GameRoot> Roots(const GameInfo& game) {
        FolderCache cache;
        return ScanGames(state, cache, platform::AskKnownFolders()).Of(game).roots;
    }

    GameDir Dir(const std::string& path, const std::string& mod, bool demosMade) {
        GameDir dir;
        dir.path = temp.Win(path);
        dir.mod = mod;
        dir.demos = {dir.path + "demos\\", demosMade};
        return dir;
    }
};

TEST_F(ScanTest, EachRootHoldsItsBaseFolderFirstThenItsMods) {
    temp.MakeFolder("Quake2/rogue");
    temp.MakeFolder("Quake2/xatrix/demos");
    GameRoot quake2 = {temp.Win("Quake2\\"), nullptr};
    quake2.gameDirs = {Dir("Quake2\\baseq2\\", "", true), Dir("Quake2\\rogue\\", "rogue", false),
                       Dir("Quake2\\xatrix\\", "xatrix", true)};
    EXPECT_EQ(Roots(Quake2()), std::vector<GameRoot>{quake2});
    GameRoot quake3 = {temp.Win("Quake3\\"), nullptr};
    quake3.gameDirs = {Dir("Quake3\\baseq3\\", "", true), Dir("Quake3\\cpma\\", "cpma", true)};
    EXPECT_EQ(Roots(Quake3()), std::vector<GameRoot>{quake3});

    // A game not installed has none.
    std::filesystem::remove(temp.Native("Quake2/quake2.exe"));
    EXPECT_TRUE(Roots(Quake2()).empty());
    SetGameFolder(state, Quake3(), temp.Win("Nowhere\\"));
    temp.MakeFolder("Nowhere");
    temp.Write("Nowhere/quake3.exe", "");
    EXPECT_EQ(Roots(Quake3()), (std::vector<GameRoot>{{temp.Win("Nowhere\\"), nullptr}}));
}

// A folder is settled when the pass knows it is the same as at the last one without reading the
// names above it again; a watch kept on it then needs no check of which folder it is.
TEST_F(ScanTest, AFolderIsSettledAfterAnUnchangedPassAndNotAfterItIsMadeAgain) {
    auto settle = [&] {
        for (const char* folder : {"Quake3", "Quake3/baseq3", "Quake3/cpma"}) {
            temp.SetChangedLongAgo(folder);
        }
    };
    settle();
    testing::KeptLook kept;
    auto pass = [&] {
        kept.cache.BeginLook();
        kept.scan = ScanGames(state, kept.cache, kept.known, kept.scan);
        kept.cache.DropUnused();
        return kept.scan.Of(Quake3()).roots.at(0);
    };
    GameRoot first = pass();
    EXPECT_FALSE(first.settled) << "first seen";
    EXPECT_FALSE(first.gameDirs.at(0).settled);
    EXPECT_FALSE(first.gameDirs.at(0).demos.settled);

    GameRoot second = pass();
    EXPECT_TRUE(second.settled);
    for (const GameDir& dir : second.gameDirs) {
        EXPECT_TRUE(dir.settled) << dir.path;
        EXPECT_TRUE(dir.demos.settled) << dir.path;
    }

    // The base folder's demos folder moved away and made again: its folder's names changed.
    std::filesystem::rename(temp.Native("Quake3/baseq3/demos"), temp.Native("old demos"));
    temp.MakeFolder("Quake3/baseq3/demos");
    GameRoot third = pass();
    EXPECT_TRUE(third.gameDirs.at(0).settled) << "the base folder itself is the same";
    EXPECT_FALSE(third.gameDirs.at(0).demos.settled);
    EXPECT_TRUE(third.gameDirs.at(1).demos.settled) << "the mod's is the same";
}

#ifndef _WIN32
TEST_F(ScanTest, APortsFolderForTheUserIsARootToo) {
    temp.MakeFolder("AppData/Quake3/baseq3/demos");
    testing::KnownFolderOverride appData(platform::KnownFolder::RoamingAppData,
                                         temp.Win("AppData\\"));
    const std::vector<GameRoot> roots = Roots(Quake3());
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1].path, temp.Win("AppData\\Quake3\\"));
    EXPECT_STREQ(roots[1].client, "ioquake3");
    EXPECT_EQ(roots[1].gameDirs, std::vector<GameDir>{Dir("AppData\\Quake3\\baseq3\\", "", true)});
    temp.Write("AppData/Quake3/baseq3/demos/09Jan00-062529.dm_68", "");
    EXPECT_EQ(testing::FirstPassName(state, kJan9), "09Jan00-062529-2");
}

// A portable copy may be put in a port's own folder for the user: that folder is the game's once,
// however the settings spell it.
TEST_F(ScanTest, AGameInstalledInAPortsFolderForTheUserIsOneRoot) {
    struct Case {
        const GameInfo& game;
        const char* program;
        platform::KnownFolder kind;
        const char* subfolder;  // yquake2 src/backends/windows/system.c Sys_GetHomeDir; KMQuake2's
                                // NT6_SAVEDIR; ioq3 code/sys/sys_win32.c Sys_DefaultHomePath
        bool otherCase;         // the system spells the user's folder in capitals
    };
    const Case cases[] = {
        {Quake2(), "quake2.exe", platform::KnownFolder::Documents, "YamagiQ2", false},
        {Quake2(), "quake2.exe", platform::KnownFolder::Documents, "YamagiQ2", true},
        {Quake2(), "kmquake2.exe", platform::KnownFolder::SavedGames, "KMQuake2", false},
        {Quake2(), "kmquake2.exe", platform::KnownFolder::SavedGames, "KMQuake2", true},
        {Quake3(), "quake3.exe", platform::KnownFolder::RoamingAppData, "Quake3", false},
        {Quake3(), "ioquake3.exe", platform::KnownFolder::RoamingAppData, "Quake3", true},
    };
    int number = 0;
    for (const Case& c : cases) {
        const std::string user = "user" + std::to_string(++number) + "/";
        const std::string folder = user + c.subfolder + "/";
        temp.MakeFolder(folder + c.game.baseFolder + "/demos");
        temp.Write(folder + c.program, "");
        std::string userPath = temp.Win(user);
        if (c.otherCase) {
            // The stand-in finds such a path as Windows does, whatever its case.
            std::transform(userPath.begin(), userPath.end(), userPath.begin(),
                           [](char ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; });
            ASSERT_TRUE(platform::IsFolder(userPath + c.subfolder));
        }
        testing::KnownFolderOverride known(c.kind, userPath);
        SetGameFolder(state, c.game, temp.Win(folder));

        GameRoot root = {temp.Win(folder), nullptr};
        root.gameDirs = {Dir(folder + c.game.baseFolder + "\\", "", true)};
        EXPECT_EQ(Roots(c.game), std::vector<GameRoot>{root})
            << folder << (c.otherCase ? " in capitals" : "");
    }
}
#endif

}  // namespace
}  // namespace wrax
