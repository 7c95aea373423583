#include "watch_plan.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wrax {
namespace {

GameDir DirOf(const std::string& root, const std::string& name, bool isBase, bool demosMade) {
    GameDir dir;
    dir.path = root + name + "\\";
    dir.mod = isBase ? "" : name;
    dir.demos = {dir.path + "demos\\", demosMade};
    return dir;
}

// Two games as a scan finds them: Quake 2 in its folder, Quake 3 in its folder and in
// ioquake3's folder for the user, a base folder in each game folder, and `quake2Mods` and
// `quake3Mods` mods.
Scan SomeScan(size_t quake2Mods, size_t quake3Mods, bool demosMade = true) {
    Scan scan;
    scan.games[0].roots = {{"C:\\Quake2\\", nullptr}};
    scan.games[1].roots = {{"C:\\Quake3\\", nullptr},
                           {"C:\\Users\\me\\AppData\\Roaming\\Quake3\\", "ioquake3"}};
    const size_t mods[] = {quake2Mods, quake3Mods};
    for (size_t game = 0; game < kGameCount; ++game) {
        GameRoot& root = scan.games[game].roots.front();
        root.gameDirs.push_back(DirOf(root.path, game == 0 ? "baseq2" : "baseq3", true, demosMade));
        for (size_t mod = 0; mod < mods[game]; ++mod) {
            root.gameDirs.push_back(DirOf(root.path, "m" + std::to_string(mod), false, demosMade));
        }
    }
    return scan;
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
    WatchPlan plan = PlanWatch(SomeScan(2, 1));
    EXPECT_EQ(plan.targets, expected);
    EXPECT_EQ(plan.leftOut, (std::array<size_t, kGameCount>{}));

    // A demos folder not made yet: its parent, for the folder the game makes at its first
    // recording there.
    plan = PlanWatch(SomeScan(1, 0, false));
    ASSERT_EQ(plan.targets.size(), 6u);
    EXPECT_EQ(plan.targets[3],
              (WatchTarget{"C:\\Quake2\\baseq2\\", false, WatchFor::NewFolders, 0}));
    EXPECT_EQ(plan.targets[4],
              (WatchTarget{"C:\\Quake3\\baseq3\\", false, WatchFor::NewFolders, 1}));
    EXPECT_EQ(plan.targets[5], (WatchTarget{"C:\\Quake2\\m0\\", false, WatchFor::NewFolders, 0}));
}

TEST(WatchPlan, AFolderKnownToBeTheSameCarriesItToItsTargets) {
    Scan scan = SomeScan(1, 0);
    scan.games[0].roots[0].settled = true;
    GameDir& base = scan.games[0].roots[0].gameDirs[0];
    base.settled = true;
    base.demos.settled = true;
    scan.games[0].roots[0].gameDirs[1].demos.settled = true;
    const std::vector<WatchTarget> targets = PlanWatch(scan).targets;
    ASSERT_EQ(targets.size(), 8u);
    EXPECT_EQ(targets[0], (WatchTarget{"C:\\Quake2\\", false, WatchFor::NewFolders, 0, true}));
    EXPECT_EQ(targets[1], (WatchTarget{"C:\\Quake3\\", false, WatchFor::NewFolders, 1, false}));
    EXPECT_EQ(targets[3],
              (WatchTarget{"C:\\Quake2\\baseq2\\demos\\", false, WatchFor::NewFiles, 0, true}));
    EXPECT_EQ(targets[4],
              (WatchTarget{"C:\\Quake2\\baseq2\\", false, WatchFor::NewFolders, 0, true}));
    EXPECT_EQ(targets[7],
              (WatchTarget{"C:\\Quake2\\m0\\demos\\", false, WatchFor::NewFiles, 0, true}));
    // The same notification, whether or not the folder is known to be the same.
    EXPECT_TRUE(targets[7].SameNotification(PlanWatch(SomeScan(1, 0)).targets[7]));
    EXPECT_NE(targets[7], PlanWatch(SomeScan(1, 0)).targets[7]);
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
    const std::pair<const char*, size_t> roots[] = {
        {"C:\\Quake2\\", 0}, {"C:\\Quake3\\", 1}, {"C:\\Users\\me\\AppData\\Roaming\\Quake3\\", 1}};
    for (const Case& c : cases) {
        WatchPlan plan = PlanWatch(SomeScan(c.quake2Mods, c.quake3Mods), c.limit);
        SCOPED_TRACE(std::to_string(c.quake2Mods) + " and " + std::to_string(c.quake3Mods));
        EXPECT_EQ(plan.leftOut, c.leftOut);
        EXPECT_EQ(plan.targets.size(), std::min(c.limit, 7 + c.quake2Mods + c.quake3Mods));
        for (size_t index = 0; index < std::min<size_t>(3, plan.targets.size()); ++index) {
            const auto& [path, game] = roots[index];
            const bool tree = c.leftOut[game] > 0;
            EXPECT_EQ(
                plan.targets[index],
                (WatchTarget{path, tree, tree ? WatchFor::NewFiles : WatchFor::NewFolders, game}))
                << index;
        }
    }
}

}  // namespace
}  // namespace wrax
