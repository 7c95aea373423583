#include "watch_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wrax {
namespace {

// Folders of two games, as a scan orders them: `roots` of each, then a base of each, then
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

TEST(WatchPlan, EveryFolderInOrderWhileTheyFitAndEachBaseFolderForItsFolders) {
    const std::vector<WatchTarget> expected = {
        {"C:\\Quake2\\", false, WatchFor::NewFolders, 0},
        {"C:\\Quake3\\", false, WatchFor::NewFolders, 1},
        {"C:\\Users\\me\\AppData\\Roaming\\Quake3\\", false, WatchFor::NewFolders, 1},
        {"C:\\Quake2\\baseq2\\demos\\", false, WatchFor::NewFiles, 0},
        // A demos folder moved away or made again changes its base folder's names.
        {"C:\\Quake2\\baseq2\\", false, WatchFor::NewFolders, 0},
        {"C:\\Quake3\\baseq3\\demos\\", false, WatchFor::NewFiles, 1},
        {"C:\\Quake3\\baseq3\\", false, WatchFor::NewFolders, 1},
        {"C:\\Quake2\\m0\\demos\\", false, WatchFor::NewFiles, 0},
        {"C:\\Quake3\\m0\\demos\\", false, WatchFor::NewFiles, 1},
        {"C:\\Quake2\\m1\\demos\\", false, WatchFor::NewFiles, 0},
    };
    WatchPlan plan = PlanWatch(SomeFolders(2, 1));
    EXPECT_EQ(plan.targets, expected);
    EXPECT_EQ(plan.leftOut, (std::array<size_t, kGameCount>{}));

    // A demos folder not made yet: its parent, for the folder the game makes at its first
    // recording there.
    plan = PlanWatch(SomeFolders(1, 0, false));
    ASSERT_EQ(plan.targets.size(), 6u);
    EXPECT_EQ(plan.targets[3],
              (WatchTarget{"C:\\Quake2\\baseq2\\", false, WatchFor::NewFolders, 0}));
    EXPECT_EQ(plan.targets[4],
              (WatchTarget{"C:\\Quake3\\baseq3\\", false, WatchFor::NewFolders, 1}));
    EXPECT_EQ(plan.targets[5], (WatchTarget{"C:\\Quake2\\m0\\", false, WatchFor::NewFolders, 0}));
}

TEST(WatchPlan, BeyondTheLimitTheLastAreLeftOutAndTheirGamesRootsWatchTheirTrees) {
    struct Case {
        size_t quake2Mods, quake3Mods, limit;
        std::array<size_t, kGameCount> leftOut;
    };
    // Three roots and two base folders take seven notifications, leaving 56 for mods.
    const Case cases[] = {
        // Roots and bases always fit; mods go in turn, so the game with more loses more.
        {80, 0, kMaxWatchedFolders, {24, 0}},  {40, 40, kMaxWatchedFolders, {12, 12}},
        {40, 30, kMaxWatchedFolders, {12, 2}}, {0, 70, kMaxWatchedFolders, {0, 14}},
        {28, 28, kMaxWatchedFolders, {0, 0}},  {1, 0, 1, {2, 3}},
    };
    for (const Case& c : cases) {
        const std::vector<DemoFolder> folders = SomeFolders(c.quake2Mods, c.quake3Mods);
        WatchPlan plan = PlanWatch(folders, c.limit);
        SCOPED_TRACE(std::to_string(c.quake2Mods) + " and " + std::to_string(c.quake3Mods));
        EXPECT_EQ(plan.leftOut, c.leftOut);
        EXPECT_EQ(plan.targets.size(), std::min(c.limit, 7 + c.quake2Mods + c.quake3Mods));
        for (size_t index = 0; index < std::min<size_t>(3, plan.targets.size()); ++index) {
            const bool tree = c.leftOut[folders[index].game] > 0;
            EXPECT_EQ(plan.targets[index],
                      (WatchTarget{folders[index].path, tree,
                                   tree ? WatchFor::NewFiles : WatchFor::NewFolders,
                                   folders[index].game}))
                << index;
        }
    }
}

}  // namespace
}  // namespace wrax
