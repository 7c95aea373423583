/*
 * Tests the checks a pass makes on recordings: which wrax scripts outside a game's base folder
 * count as stray for that game and what each is tied to, that a game no longer installed is not
 * checked, how a path names its drive or share, and which drives have less free room than needed.
 * The fixture installs both games and each Checks call scans them afresh, then runs
 * CheckRecordings with the real free-space query, so a test changes files between calls and sees
 * the change. Results for a game are read through IndexOf.
 */
#include "recording_checks.h"

#include <gtest/gtest.h>

#include <limits>

#include "installed_games.h"
#include "platform.h"

namespace wrax {
namespace {

using testing::TempFolder;

// Both games installed, with an empty demos folder in each base folder.
class RecordingChecks : public ::testing::Test, protected testing::InstalledGames {
  protected:
    // Each base folder gets an empty demos folder before any test writes its own files.
    RecordingChecks() {
        temp.MakeFolder("Quake2/baseq2/demos");
        temp.MakeFolder("Quake3/baseq3/demos");
    }

    // The checks of a pass, on what a scan finds now.
    PassChecks Checks(DemoListings& listings) {
        // The scan and the checks get the same listings; a caller that keeps its own object passes
        // it again on the next call.
        return CheckRecordings(ScanGames(state, listings), listings, platform::FreeBytes);
    }
    PassChecks Checks() {
        // Fresh listings on every call, so nothing listed earlier carries over.
        DemoListings listings;
        return Checks(listings);
    }

    // Stray paths for one game in the order the checks give them; callers that expect several sort
    // first.
    std::vector<std::string> StrayPaths(const GameInfo& game) {
        std::vector<std::string> paths;
        PassChecks checks = Checks();
        for (const StrayScript& script : checks[IndexOf(game)].strayScripts) {
            paths.push_back(script.path);
        }
        return paths;
    }
};

TEST_F(RecordingChecks, OnlyTheBaseFoldersOwnScriptsFindNothing) {
    // The start and stop scripts in baseq3 are the game's own, and autoexec.cfg in a mod is no
    // wrax script.
    temp.Write("Quake3/baseq3/wrax1.cfg", "");
    temp.Write("Quake3/baseq3/wrax0.cfg", "");
    temp.MakeFolder("Quake3/cpma");
    temp.Write("Quake3/cpma/autoexec.cfg", "");
    DemoListings listings;
    PassChecks checks = Checks(listings);
    for (const GameInfo& game : kGames) {
        EXPECT_TRUE(checks[IndexOf(game)].strayScripts.empty()) << game.id;
    }
    // The same look finds one in the mod beside them.
    temp.Write("Quake3/cpma/wrax1.cfg", "");
    EXPECT_EQ(StrayPaths(Quake3()),
              (std::vector<std::string>{temp.Win("Quake3\\cpma\\wrax1.cfg")}));
}

TEST_F(RecordingChecks, AModsScriptsAreFoundForTheirGameOnly) {
    for (const char* mod : {"Quake3/cpma", "Quake3/defrag", "Quake2/ctf"}) {
        temp.MakeFolder(mod);
    }
    temp.Write("Quake3/cpma/wrax1.cfg", "");
    temp.Write("Quake3/defrag/wrax0.cfg", "");
    temp.Write("Quake2/ctf/wrax1.cfg", "");
    temp.MakeFolder("Quake2/ctf/wrax0.cfg");  // a folder of that name is no script
    std::vector<std::string> q3 = StrayPaths(Quake3());
    std::sort(q3.begin(), q3.end());
    EXPECT_EQ(q3, (std::vector<std::string>{temp.Win("Quake3\\cpma\\wrax1.cfg"),
                                            temp.Win("Quake3\\defrag\\wrax0.cfg")}));
    EXPECT_EQ(StrayPaths(Quake2()), (std::vector<std::string>{temp.Win("Quake2\\ctf\\wrax1.cfg")}));

    PassChecks checks = Checks();
    ASSERT_EQ(checks[IndexOf(Quake2())].strayScripts.size(), 1u);
    // A script found in a mod of the game folder carries no client, only the mod's name.
    EXPECT_EQ(checks[IndexOf(Quake2())].strayScripts[0].client, nullptr);
    EXPECT_EQ(checks[IndexOf(Quake2())].strayScripts[0].mod, "ctf");
}

TEST_F(RecordingChecks, AGameNotInstalledIsNotChecked) {
    temp.MakeFolder("Quake3/cpma");
    temp.Write("Quake3/cpma/wrax1.cfg", "");
    DemoListings listings;
    // Found while quake3.exe is there; with the same listings passed again after it is removed,
    // the game is no longer found.
    EXPECT_TRUE(Checks(listings)[IndexOf(Quake3())].Found());
    std::filesystem::remove(temp.Native("Quake3/quake3.exe"));
    EXPECT_FALSE(Checks(listings)[IndexOf(Quake3())].Found());
}

#ifndef _WIN32
// The user's folders are set natively only; under Wine they are the prefix's own.
TEST_F(RecordingChecks, APortsFolderForTheUserIsSearchedFirstEvenInTheBase) {
    // RoamingAppData points into the temp folder for as long as the override lives.
    testing::KnownFolderOverride appData(platform::KnownFolder::RoamingAppData,
                                         temp.Win("AppData\\"));
    temp.MakeFolder("AppData/Quake3/baseq3");
    temp.MakeFolder("AppData/Quake3/osp");
    temp.Write("AppData/Quake3/baseq3/wrax1.cfg", "");
    temp.Write("AppData/Quake3/osp/wrax0.cfg", "");
    std::vector<StrayScript> found = Checks()[IndexOf(Quake3())].strayScripts;
    std::sort(found.begin(), found.end(),
              [](const StrayScript& a, const StrayScript& b) { return a.path < b.path; });
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].path, temp.Win("AppData\\Quake3\\baseq3\\wrax1.cfg"));
    // A script in the ports folder's own baseq3 is stray too, tied to ioquake3 with an empty mod.
    EXPECT_STREQ(found[0].client, "ioquake3");
    EXPECT_EQ(found[0].mod, "");
    EXPECT_EQ(found[1].path, temp.Win("AppData\\Quake3\\osp\\wrax0.cfg"));
    EXPECT_EQ(found[1].mod, "osp");
}

TEST_F(RecordingChecks, AGameInstalledInThePortsFolderItselfHasNoStrayScript) {
    // AppData is the temp folder itself, so AppData\Quake3 is the installed game folder and its
    // baseq3 script is the game's own.
    testing::KnownFolderOverride appData(platform::KnownFolder::RoamingAppData, temp.Win());
    temp.Write("Quake3/baseq3/wrax1.cfg", "");
    EXPECT_TRUE(Checks()[IndexOf(Quake3())].strayScripts.empty());
    // A mod's script there is still found, once, as the game folder's.
    temp.MakeFolder("Quake3/osp");
    temp.Write("Quake3/osp/wrax0.cfg", "");
    std::vector<StrayScript> found = Checks()[IndexOf(Quake3())].strayScripts;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, temp.Win("Quake3\\osp\\wrax0.cfg"));
    // Found as the game folder's mod script, so it carries no client.
    EXPECT_EQ(found[0].client, nullptr);
}
#endif

TEST(DriveOf, NamesTheDriveOrTheShare) {
    // A drive letter gives its two characters in its own case; a UNC path gives server and share,
    // or the server alone; a relative path or an empty one comes back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Quake3\\", "C:"},
        {"d:\\", "d:"},
        {"\\\\server\\games\\Quake3\\", "\\\\server\\games"},
        {"\\\\server\\games", "\\\\server\\games"},
        {"\\\\server", "\\\\server"},
        {"Quake3\\", "Quake3\\"},
        {"", ""},
    };
    for (const auto& [path, drive] : cases) {
        EXPECT_EQ(DriveOf(path), drive) << path;
    }
}

TEST(DrivesLowOnRoom, ReportsEachDriveBelowTheNeedOnceWithWhatIsFree) {
    TempFolder temp;
    const std::string folder = temp.Win();
    // The temp folder's drive must report some free room before the low-room cases mean anything.
    std::optional<unsigned long long> free = platform::FreeBytes(folder);
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);

    // A need of zero bytes leaves every drive with room enough.
    EXPECT_TRUE(DrivesLowOnRoom({folder}, 0, platform::FreeBytes).empty()) << "room enough";
    // A need of the largest value makes every drive low: the missing folder is dropped and the
    // folder given twice is told once.
    std::vector<LowRoom> low =
        DrivesLowOnRoom({temp.Win("missing\\"), folder, folder},
                        std::numeric_limits<unsigned long long>::max(), platform::FreeBytes);
    ASSERT_EQ(low.size(), 1u) << "a missing folder is left out, a drive told once";
    EXPECT_EQ(low[0].drive, DriveOf(folder));
    // Other programs write meanwhile: within a few megabytes of the first answer.
    EXPECT_LT(low[0].freeBytes > *free ? low[0].freeBytes - *free : *free - low[0].freeBytes,
              64ull << 20);
    // A folder that is not there has no free room to tell.
    EXPECT_FALSE(platform::FreeBytes(temp.Win("missing\\")).has_value());
}

}  // namespace
}  // namespace wrax
