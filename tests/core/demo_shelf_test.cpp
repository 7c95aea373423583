#include "demo_shelf.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_data.h"
#include "temp_folder.h"

namespace wrax {
namespace {

namespace demos = testing::demos;
namespace fs = std::filesystem;

class DemoShelfTest : public ::testing::Test {
  protected:
    DemoShelfTest() { temp.MakeFolder("demos"); }

    // A demo with those bytes, last written `minutesAgo` before the test began.
    std::string Demo(const std::string& name, std::string_view bytes, int minutesAgo) {
        temp.Write("demos/" + name, std::string(bytes));
        fs::last_write_time(temp.Native("demos/" + name), began - std::chrono::minutes(minutesAgo));
        return temp.Win("demos\\" + name);
    }

    // Each kept demo's file name and what it holds, newest first; "pending" for one unread.
    std::vector<std::string> Shelved() const {
        std::vector<std::string> shown;
        for (const ShelvedDemo& demo : shelf.Demos()) {
            shown.push_back(demo.path.substr(temp.Win("demos\\").size()) + ": " +
                            (demo.pending ? "pending" : demo.summary));
        }
        return shown;
    }

    testing::TempFolder temp;
    const fs::file_time_type began = fs::file_time_type::clock::now();
    DemoShelf shelf;
};

const IsHeldOpen kNoneHeld = [](const std::string&) { return false; };

TEST_F(DemoShelfTest, KeepsTheTenNewestOfBothGamesNewestFirstWithWhatEachHolds) {
    // Taken in no order of time, as the folders list them.
    std::vector<std::string> taken;
    for (int minutes : {30, 5, 120, 1, 60, 7, 2, 45, 90, 3, 600, 4}) {
        taken.push_back(
            minutes % 2 == 0
                ? Demo(std::to_string(minutes) + ".dm2", demos::kBox5s, minutes)
                : Demo(std::to_string(minutes) + ".dm_71", demos::kOaDm1Protocol71, minutes));
    }
    taken.push_back(temp.Win("demos\\gone.dm_68"));
    shelf.Take(taken);
    shelf.ReadFinished(kNoneHeld);
    EXPECT_EQ(Shelved(), (std::vector<std::string>{"1.dm_71: oa_dm1, 0:03", "2.dm2: box, 0:04",
                                                   "3.dm_71: oa_dm1, 0:03", "4.dm2: box, 0:04",
                                                   "5.dm_71: oa_dm1, 0:03", "7.dm_71: oa_dm1, 0:03",
                                                   "30.dm2: box, 0:04", "45.dm_71: oa_dm1, 0:03",
                                                   "60.dm2: box, 0:04", "90.dm2: box, 0:04"}));
    EXPECT_EQ(shelf.Demos()[0].written, platform::ChangedAt(taken[3]));
    ASSERT_NE(shelf.Find(temp.Win("demos\\2.dm2")), nullptr);
    EXPECT_EQ(shelf.Find(temp.Win("demos\\2.dm2"))->summary, "box, 0:04");
    EXPECT_EQ(shelf.Find(temp.Win("demos\\120.dm2")), nullptr) << "older than the ten kept";

    // One older than all ten is not kept; a newer one pushes the oldest out.
    shelf.Take(
        {Demo("old.dm_71", demos::kOaDm1Protocol71, 900), Demo("new.dm_71", demos::kOaDm1Cut, 0)});
    shelf.ReadFinished(kNoneHeld);
    std::vector<std::string> shelved = Shelved();
    ASSERT_EQ(shelved.size(), kShelvedDemos);
    EXPECT_EQ(shelved.front(), "new.dm_71: oa_dm1, cut short");
    EXPECT_EQ(shelved.back(), "60.dm2: box, 0:04");
}

// ioquake3 holds the demo open while it records into it: it is read once the game lets it go.
TEST_F(DemoShelfTest, ADemoTheGameHoldsOpenIsReadOnceItIsLetGo) {
    bool held = true;
    const IsHeldOpen heldOpen = [&](const std::string&) { return held; };
    shelf.Take({Demo("rec.dm_71", demos::kOaDm1Cut, 1)});
    shelf.ReadFinished(heldOpen);
    EXPECT_EQ(Shelved(), std::vector<std::string>{"rec.dm_71: pending"});

    Demo("rec.dm_71", demos::kOaDm1Protocol71, 0);
    held = false;
    shelf.ReadFinished(heldOpen);
    EXPECT_EQ(Shelved(), std::vector<std::string>{"rec.dm_71: oa_dm1, 0:03"});
}

// Where the system cannot show the game's hold (a native engine beside Wine), a demo is read while
// the game still writes it, and again once it has changed; a finished one is not looked at, and an
// unfinished one that stays as it is only a few passes.
TEST_F(DemoShelfTest, ADemoReadUnfinishedIsReadAgainOnceItChanged) {
    shelf.Take({Demo("rec.dm_71", demos::kOaDm1Cut, 2), Demo("done.dm2", demos::kBox5s, 3),
                Demo("left.dm2", demos::kBoxCut, 4)});
    shelf.ReadFinished(kNoneHeld);
    EXPECT_EQ(Shelved(),
              (std::vector<std::string>{"rec.dm_71: oa_dm1, cut short", "done.dm2: box, 0:04",
                                        "left.dm2: box, cut short"}));

    for (int pass = 1; pass < kUnfinishedLooks; ++pass) {
        shelf.ReadFinished(kNoneHeld);
    }
    Demo("rec.dm_71", demos::kOaDm1Protocol71, 1);
    Demo("done.dm2", demos::kBoxCut, 1);
    shelf.ReadFinished(kNoneHeld);
    Demo("left.dm2", demos::kBox5s, 0);
    shelf.ReadFinished(kNoneHeld);
    EXPECT_EQ(Shelved(), (std::vector<std::string>{"rec.dm_71: oa_dm1, 0:03", "done.dm2: box, 0:04",
                                                   "left.dm2: box, cut short"}));
}

// Kept by path, size and time: taken again unchanged, a demo is not read again.
TEST_F(DemoShelfTest, ADemoIsReadAgainOnlyWhenItsSizeOrTimeMoved) {
    const std::string junk(demos::kOaDm1Cut.size(), 'x');
    struct Step {
        const char* name;
        std::string_view bytes;
        int minutesAgo;
        const char* shelved;
    };
    const Step steps[] = {
        {"first seen", demos::kOaDm1Cut, 5, "a.dm_71: oa_dm1, cut short"},
        {"other bytes of the same size and time", junk, 5, "a.dm_71: oa_dm1, cut short"},
        {"the same bytes at another time", junk, 4, "a.dm_71: "},
        {"another size at the same time", demos::kOaDm1Protocol71, 4, "a.dm_71: oa_dm1, 0:03"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        shelf.Take({Demo("a.dm_71", step.bytes, step.minutesAgo)});
        shelf.ReadFinished(kNoneHeld);
        EXPECT_EQ(Shelved(), std::vector<std::string>{step.shelved});
    }
}

TEST_F(DemoShelfTest, ADemoGoneBeforeItIsReadIsDropped) {
    shelf.Take({Demo("a.dm2", demos::kBox5s, 2), Demo("b.dm2", demos::kBoxCut, 1)});
    fs::remove(temp.Native("demos/b.dm2"));
    shelf.ReadFinished(kNoneHeld);
    EXPECT_EQ(Shelved(), std::vector<std::string>{"a.dm2: box, 0:04"});
}

}  // namespace
}  // namespace wrax
