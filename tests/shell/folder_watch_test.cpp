// The change notifications on real folders: which changes wake the program, which folders are
// watched when there are more than it can wait on, and a folder watched again once it was moved.
#include "folder_watch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "installed_games.h"
#include "scripts.h"

namespace wrax {
namespace {

using testing::TempFolder;

// Long enough for a notification to arrive, short enough for a test that expects none.
constexpr DWORD kNotifyMs = 500;

class FolderWatchTest : public ::testing::Test, protected testing::InstalledGames {
  protected:
    FolderWatchTest() {
        temp.MakeFolder("Quake2/baseq2/demos");
        temp.MakeFolder("Quake3/baseq3/demos");
    }

    // What a pass watches, first of all or after the passes that kept these listings.
    std::array<size_t, kGameCount> WatchAsAPass() {
        testing::KeptLook kept;
        return WatchAsAPass(kept);
    }
    std::array<size_t, kGameCount> WatchAsAPass(testing::KeptLook& kept) {
        kept.cache.BeginLook();
        kept.scan = ScanGames(state, kept.cache, kept.known, kept.scan);
        WatchPlan plan = PlanWatch(kept.scan);
        std::vector<WatchState> states = watch.Watch(plan.targets);
        for (size_t target = 0; target < plan.targets.size(); ++target) {
            plan.leftOut[plan.targets[target].game] += states[target] == WatchState::Failed;
        }
        return plan.leftOut;
    }

    // True when some handle is signalled within the time, and then rearms them all.
    bool Woken() {
        const std::vector<HANDLE>& handles = watch.Handles();
        DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(),
                                             FALSE, kNotifyMs);
        for (size_t index = 0; index < handles.size(); ++index) {
            if (WaitForSingleObject(handles[index], 0) == WAIT_OBJECT_0) {
                watch.Rearm(index);
            }
        }
        return woken < WAIT_OBJECT_0 + handles.size();
    }

    FolderWatch watch;
};

TEST_F(FolderWatchTest, APassOwnWritesWakeNothingAndADemoOrANewDemosFolderDoes) {
    // Quake 3 has not recorded yet: its base folder, where the scripts go, is watched itself.
    std::filesystem::remove(temp.Native("Quake3/baseq3/demos"));
    temp.MakeFolder("Quake3/mymod");
    WatchAsAPass();
    ASSERT_FALSE(Woken());

    // The scripts go through a temporary file and a rename in the base folders.
    PassResult pass = testing::FirstPass(state, {2000, 1, 9, 21, 14, 7});
    ASSERT_EQ(pass.inPlace.size(), 4u);
    EXPECT_FALSE(Woken()) << "every tick would wake the program";

    temp.Write("Quake2/baseq2/demos/duel.dm2", "demo");
    EXPECT_TRUE(Woken());
    temp.MakeFolder("Quake3/mymod/demos");
    EXPECT_TRUE(Woken()) << "the game's first recording in a mod";
    // The next pass watches the new folder itself.
    WatchAsAPass();
    temp.Write("Quake3/mymod/demos/duel.dm_68", "demo");
    EXPECT_TRUE(Woken()) << "the mod's next recording";
    temp.MakeFolder("Quake3/baseq3/demos");
    EXPECT_TRUE(Woken()) << "the game's first recording";
}

TEST_F(FolderWatchTest, BeyondTheHandleLimitEveryGamesRootAndBaseStayWatched) {
    // All in the game that comes first, which used to push the other one out.
    for (int mod = 1; mod <= 80; ++mod) {
        temp.MakeFolder("Quake2/mod" + std::to_string(mod) + "/demos");
    }
    EXPECT_EQ(WatchAsAPass(), (std::array<size_t, kGameCount>{23, 0}));
    // Two roots and two base folders, each of those for its demos folder and its own folders,
    // come first; 23 of the 80 mods do not fit.
    EXPECT_EQ(watch.Handles().size(), static_cast<size_t>(MAXIMUM_WAIT_OBJECTS - 1));
    ASSERT_FALSE(Woken());
    for (const char* demo : {"Quake3/baseq3/demos/duel.dm_68", "Quake2/baseq2/demos/duel.dm2"}) {
        temp.Write(demo, "demo");
        EXPECT_TRUE(Woken()) << demo;
    }

    // Once the mods are gone, nothing is left out. A watched folder cannot be removed.
    watch.Watch({});
    for (int mod = 1; mod <= 80; ++mod) {
        std::filesystem::remove_all(temp.Native("Quake2/mod" + std::to_string(mod)));
    }
    EXPECT_EQ(WatchAsAPass(), (std::array<size_t, kGameCount>{}));
}

// A mod's own folder names are not watched: a demos folder made again there is found by the next
// pass, though the folders above it had long been settled.
TEST_F(FolderWatchTest, AModsDemosFolderMadeAgainAmongSettledFoldersIsWatchedAfreshByTheNextPass) {
    temp.MakeFolder("Quake3/mymod/demos");
    temp.MakeFolder("Bin");
    for (const char* folder : {"Quake3/mymod/demos", "Quake3/mymod", "Quake3"}) {
        temp.SetChangedLongAgo(folder);
    }
    testing::KeptLook listings;
    WatchAsAPass(listings);
    const std::vector<HANDLE> settled = watch.Handles();
    WatchAsAPass(listings);
    EXPECT_EQ(watch.Handles(), settled);
    std::filesystem::rename(temp.Native("Quake3/mymod/demos"), temp.Native("Bin/demos"));
    temp.MakeFolder("Quake3/mymod/demos");
    Woken();
    WatchAsAPass(listings);
    ASSERT_FALSE(Woken());
    temp.Write("Quake3/mymod/demos/duel.dm_68", "demo");
    EXPECT_TRUE(Woken()) << "the mod's new folder";
}

TEST_F(FolderWatchTest, AFolderMovedOrMadeAgainWakesItsBaseAndIsWatchedAfreshByTheNextPass) {
    WatchAsAPass();
    const std::vector<HANDLE> before = watch.Handles();
    WatchAsAPass();
    EXPECT_EQ(watch.Handles(), before) << "a pass over the same folders keeps their watches";

    // The Recycle Bin moves a folder away, and the game makes a new one at its next recording.
    temp.MakeFolder("Bin");
    std::filesystem::rename(temp.Native("Quake2/baseq2/demos"), temp.Native("Bin/demos"));
    EXPECT_TRUE(Woken()) << "the base folder, at once";
    temp.MakeFolder("Quake2/baseq2/demos");
    EXPECT_TRUE(Woken()) << "the base folder, made again";
    WatchAsAPass();
    ASSERT_FALSE(Woken());
    temp.Write("Quake2/baseq2/demos/duel.dm2", "demo");
    // Told before it is handled: a pass that comes first looks there afresh.
    std::vector<std::string> signalled;
    for (int wait = 0; wait < 50 && signalled.empty(); ++wait) {
        Sleep(10);
        signalled = watch.Signalled();
    }
    EXPECT_EQ(signalled, std::vector<std::string>{temp.Win("Quake2\\baseq2\\demos\\")});
    EXPECT_TRUE(Woken()) << "the new folder";

    // A handle that can no longer be waited on.
    FindCloseChangeNotification(watch.Handles().back());
    EXPECT_TRUE(watch.DropBroken());
    WatchAsAPass();
    EXPECT_EQ(watch.Handles().size(), before.size());
    temp.Write("Quake3/baseq3/demos/duel.dm_68", "demo");
    EXPECT_TRUE(Woken()) << "the watch that broke";

    // A folder that cannot be watched is told, and tried again by every pass.
    EXPECT_EQ(watch.Watch({{temp.Win("Nowhere\\"), false, WatchFor::NewFiles, 1}}),
              std::vector<WatchState>{WatchState::Failed});
    EXPECT_TRUE(watch.Handles().empty());
}

}  // namespace
}  // namespace wrax
