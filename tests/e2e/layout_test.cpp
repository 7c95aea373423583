// Game folders laid out as players lay them out: a game folder replaced under the same path, and
// both games in one folder. Each game's start script still names a demo none of its demos folders
// holds, and each base folder holds its own game's scripts.
#include <algorithm>
#include <string>
#include <vector>

#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// Passes come this often here, so a few of them take seconds.
constexpr DWORD kPassMs = 1000;

class Layouts : public WraxApp {
  protected:
    void SetUp() override {
        WraxApp::SetUp();
        refreshIntervalMs_ = kPassMs;
    }
    void UseFolders(const std::string& quake2, const std::string& quake3) const {
        // A constant pattern: the name only moves on when a demo takes it.
        Write("wrax.ini", SettingsFile("clip", "-_-", Path(quake2), Path(quake3)));
    }
    std::string NameIn(const std::string& baseFolder) const {
        return DemoNameIn(Read(baseFolder + kStartScriptName));
    }
    // Lets the program take `passes` passes, each seen as a rewrite of the spoilt scripts.
    bool Settle(int passes) const {
        for (int pass = 0; pass < passes; ++pass) {
            SpoilScripts(kSpoilt);
            if (!WaitForRewrite(kSpoilt, 2 * kPassMs + kStepTimeoutMs)) {
                return false;
            }
        }
        return true;
    }
};

// A backup put back, a junction pointed elsewhere or a folder moved under Wine: the path stays,
// the folder is another, and a watch armed on the old one follows it away.
TEST_F(Layouts, ANewGameFolderPutInTheOldOnesPlaceHasItsDemosSeen) {
    UseFolders("q2\\", "q3\\");
    temp_.MakeFolder("q3\\baseq3\\demos");
    ASSERT_TRUE(Start());
    // Until the game folder, its base folder and its demos folder are each trusted as the pass
    // before left them: three passes, and one to spare.
    ASSERT_TRUE(Settle(4));
    const std::string taken = NameIn("q3\\baseq3\\");
    ASSERT_EQ(taken, "clip-_-");

    // Made beside it and renamed into place right after the old one leaves: a pass between the
    // two, which would find the game missing and look afresh anyway, is unlikely.
    temp_.MakeFolder("new\\baseq3\\demos");
    Write("new\\quake3.exe", "");
    Write("new\\baseq3\\demos\\" + taken + ".dm_68", "demo");
    ASSERT_TRUE(MoveFileA(Path("q3").c_str(), Path("old").c_str()));
    ASSERT_TRUE(MoveFileA(Path("new").c_str(), Path("q3").c_str()));

    // Within two passes.
    EXPECT_TRUE(WaitUntil([&] { return NameIn("q3\\baseq3\\") == "clip-_--2"; }, 5 * kPassMs / 2))
        << "the start script in the new folder names " << NameIn("q3\\baseq3\\");
}

// One folder holding quake2.exe, quake3.exe, baseq2 and baseq3: each game finds the other's base
// folder where its mods are.
TEST_F(Layouts, BothGamesInOneFolderKeepTheirOwnScriptsAndNames) {
    UseFolders("both\\", "both\\");
    temp_.MakeFolder("both\\baseq2\\demos");
    temp_.MakeFolder("both\\baseq3\\demos");
    Write("both\\quake2.exe", "");
    Write("both\\quake3.exe", "");
    std::vector<std::string> taken = {"clip-_-"};
    Write("both\\baseq2\\demos\\clip-_-.dm2", "demo");
    // The first taken name Quake 2's start script holds within that time; empty when none. The
    // passes are waited for, not seen in spoilt scripts: a script Wrax wrote into one base folder
    // is what the other game may take for a copy of its own.
    auto takenNameHeld = [&](DWORD timeoutMs) {
        std::string held;
        const bool seen = WaitUntil(
            [&] {
                held = NameIn("both\\baseq2\\");
                return std::find(taken.begin(), taken.end(), held) != taken.end();
            },
            timeoutMs);
        return seen ? held : "";
    };

    ASSERT_TRUE(Start());
    EXPECT_EQ(takenNameHeld(4 * kPassMs), "");
    // Quake 2 records under the name its start script holds.
    const std::string recorded = NameIn("both\\baseq2\\");
    Write("both\\baseq2\\demos\\" + recorded + ".dm2", "demo");
    taken.push_back(recorded);
    EXPECT_TRUE(WaitUntil([&] { return NameIn("both\\baseq2\\") != recorded; }))
        << "the name stayed " << recorded;
    EXPECT_EQ(takenNameHeld(3 * kPassMs), "");

    const std::string name = NameIn("both\\baseq2\\");
    EXPECT_EQ(name, "clip-_--3");
    // Byte for byte each game's own: Quake 2 knows neither stoprecord nor g_syncronousClients.
    for (const GameSetup& game : Games()) {
        SCOPED_TRACE(game.baseFolder);
        const std::string folder = std::string("both\\") + game.baseFolder;
        CheckScriptsFor(game.game, Read(folder + kStartScriptName), Read(folder + kStopScriptName),
                        name);
    }
}

}  // namespace
}  // namespace wrax::e2e
