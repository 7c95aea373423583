#include "demo_files.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ(NamesDemoOnDisk(state, kName), c.takesTheName) << c.file;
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

#ifndef _WIN32
TEST_F(DemoFiles, APortsFolderForTheUserIsWatchedToo) {
    temp.MakeFolder("AppData/Quake3/baseq3/demos");
    platform::testing::SetKnownFolder(platform::KnownFolder::RoamingAppData, temp.Win("AppData\\"));
    EXPECT_EQ(DemoRoots(state),
              (GameRoots{{{temp.Win("Quake2\\")},
                          {temp.Win("Quake3\\"), temp.Win("AppData\\Quake3\\")}}}));
    temp.Write("AppData/Quake3/baseq3/demos/ctf_09Jan00-062529.dm_68", "");
    EXPECT_EQ(FreshDemoName(state, kJan9), kName + "-2");
    platform::testing::SetKnownFolder(platform::KnownFolder::RoamingAppData, "");
}
#endif

}  // namespace
}  // namespace wrax
