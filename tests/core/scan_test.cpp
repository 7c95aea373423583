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

    // The demos folders a pass's scan finds.
    std::vector<DemoFolder> DemoFolders() {
        DemoListings listings;
        return ScanGames(state, listings).folders;
    }
};

TEST_F(ScanTest, TheDemosFoldersComeRootsFirstThenBasesThenModsInTurn) {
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
    std::vector<DemoFolder> folders = DemoFolders();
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
    EXPECT_EQ(DemoFolders(),
              (std::vector<DemoFolder>{{temp.Win("Nowhere\\"), 1, Kind::GameFolder, true}}));
    std::filesystem::remove_all(temp.Native("Nowhere"));
    EXPECT_TRUE(DemoFolders().empty());
}

#ifndef _WIN32
TEST_F(ScanTest, APortsFolderForTheUserIsWatchedToo) {
    temp.MakeFolder("AppData/Quake3/baseq3/demos");
    testing::KnownFolderOverride appData(platform::KnownFolder::RoamingAppData,
                                         temp.Win("AppData\\"));
    const std::vector<DemoFolder> folders = DemoFolders();
    ASSERT_EQ(folders.size(), 7u);
    EXPECT_EQ(folders[2],
              (DemoFolder{temp.Win("AppData\\Quake3\\"), 1, DemoFolderKind::UserFolder, true}));
    EXPECT_EQ(folders[5], (DemoFolder{temp.Win("AppData\\Quake3\\baseq3\\demos\\"), 1,
                                      DemoFolderKind::Base, true}));
    temp.Write("AppData/Quake3/baseq3/demos/09Jan00-062529.dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), "09Jan00-062529-2");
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
        temp.MakeFolder(folder + c.game.baseSubfolder + "demos");
        temp.Write(folder + c.program, "");
        std::string userPath = temp.Win(user);
        if (c.otherCase) {
            std::transform(userPath.begin(), userPath.end(), userPath.begin(),
                           [](char ch) { return ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch; });
        }
        testing::KnownFolderOverride known(c.kind, userPath);
        SetGameFolder(state, c.game, temp.Win(folder));

        std::vector<DemoFolder> ofGame;
        for (const DemoFolder& found : DemoFolders()) {
            if (found.game == IndexOf(c.game)) {
                ofGame.push_back(found);
            }
        }
        const std::string base = std::string(c.game.baseSubfolder);
        EXPECT_EQ(ofGame, (std::vector<DemoFolder>{
                              {temp.Win(folder), IndexOf(c.game), DemoFolderKind::GameFolder, true},
                              {temp.Win(folder) + base + "demos\\", IndexOf(c.game),
                               DemoFolderKind::Base, true}}))
            << folder << (c.otherCase ? " in capitals" : "");
    }
}
#endif

}  // namespace
}  // namespace wrax
