#include "scripts.h"

#include <gtest/gtest.h>

#include "demo_name.h"
#include "fixed_files.h"
#include "installed_games.h"
#include "platform.h"

namespace wrax {
namespace {

using testing::TempFolder;

using testing::kJan9;

const std::string kQ2Start = testing::StartScriptFile("Quake2", "09Jan00-062529");
const std::string kQ2Stop = testing::StopScriptFile("Quake2");
const std::string kQ2Idle = testing::IdleScriptFile("Quake2");
const std::string kQ3Start = testing::StartScriptFile("Quake3", "09Jan00-062529");
const std::string kQ3Stop = testing::StopScriptFile("Quake3");
const std::string kQ3Idle = testing::IdleScriptFile("Quake3");

TEST(ScriptText, EveryBodyIsExactToTheByte) {
    const std::string name = "09Jan00-062529";
    EXPECT_EQ(ScriptText(Quake2(), ScriptKind::Start, name), kQ2Start);
    EXPECT_EQ(ScriptText(Quake2(), ScriptKind::Stop, name), kQ2Stop);
    EXPECT_EQ(ScriptText(Quake2(), ScriptKind::Idle, name), kQ2Idle);
    EXPECT_EQ(ScriptText(Quake3(), ScriptKind::Start, name), kQ3Start);
    EXPECT_EQ(ScriptText(Quake3(), ScriptKind::Stop, name), kQ3Stop);
    EXPECT_EQ(ScriptText(Quake3(), ScriptKind::Idle, name), kQ3Idle);
}

// r1q2 (fs_cache 7) reads as many bytes of wrax1.cfg as the first exec found there, so every
// Quake 2 start script, whatever the name and idle or live, must be as long as the first one.
TEST(ScriptText, EveryQuakeTwoStartScriptReadsWholeAtTheLengthOfTheFirst) {
    TempFolder temp;
    const std::string path = temp.Win("wrax1.cfg");
    std::vector<std::string> scripts = {ScriptText(Quake2(), ScriptKind::Idle, "")};
    for (size_t bytes : {size_t{1}, size_t{14}, size_t{40}, kMaxDemoNameBytes}) {
        scripts.push_back(ScriptText(Quake2(), ScriptKind::Start, std::string(bytes, 'n')));
    }
    const size_t cached = scripts.front().size();
    for (const std::string& script : scripts) {
        ASSERT_TRUE(platform::ReplaceFileWhole(path, script, platform::Durability::Cached));
        std::string read;
        ASSERT_TRUE(platform::ReadWholeFile(path, read));
        EXPECT_EQ(read.substr(0, cached), script) << script;
        EXPECT_EQ(read.size(), cached) << script;
    }
}

// Two game folders with their base folders in a fresh temporary folder; which of the two games
// is installed is up to the test.
class ScriptPassTest : public ::testing::Test, protected testing::InstalledGames {
  protected:
    ScriptPassTest() : InstalledGames(false, false) {}

    // Paths relative to the temporary folder.
    std::vector<std::string> Relative(const std::vector<std::string>& paths) {
        std::vector<std::string> names;
        for (const std::string& path : paths) {
            names.push_back(path.substr(temp.Win().size()));
        }
        return names;
    }
};

using Paths = std::vector<std::string>;
const Paths kQ2Files = {"Quake2\\baseq2\\wrax1.cfg", "Quake2\\baseq2\\wrax0.cfg"};
const Paths kQ3Files = {"Quake3\\baseq3\\wrax1.cfg", "Quake3\\baseq3\\wrax0.cfg"};

class ScriptPassByGamesTest : public ScriptPassTest,
                              public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(ScriptPassByGamesTest, WritesStartThenStopForEachInstalledGameInOrder) {
    auto [quake2, quake3] = GetParam();
    Install(quake2, quake3);
    PassResult result = WriteScripts(state, kJan9);
    EXPECT_EQ(state.DemoName, "09Jan00-062529") << "the name is made even with no game";
    Paths expected;
    if (quake2)
        expected.insert(expected.end(), kQ2Files.begin(), kQ2Files.end());
    if (quake3)
        expected.insert(expected.end(), kQ3Files.begin(), kQ3Files.end());
    EXPECT_EQ(Relative(result.written), expected);
    EXPECT_TRUE(result.failed.empty());
    using State = GameOutcome::State;
    EXPECT_EQ(result.games[0].state, quake2 ? State::Written : State::NotInstalled);
    EXPECT_EQ(result.games[1].state, quake3 ? State::Written : State::NotInstalled);
    EXPECT_EQ(temp.Exists("Quake2/baseq2/wrax1.cfg"), quake2);
    EXPECT_EQ(temp.Exists("Quake3/baseq3/wrax0.cfg"), quake3);
}

INSTANTIATE_TEST_SUITE_P(InstalledGames, ScriptPassByGamesTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

TEST_F(ScriptPassTest, LiveScriptsCarryTheNameOfThePass) {
    Install(true, true);
    state.NamePrefix = "ctf_";
    WriteScripts(state, kJan9);
    EXPECT_EQ(state.DemoName, "ctf_09Jan00-062529");
    std::string q2 = temp.Read("Quake2/baseq2/wrax1.cfg");
    std::string q3 = temp.Read("Quake3/baseq3/wrax1.cfg");
    EXPECT_NE(q2.find("\r\nrecord \"ctf_09Jan00-062529\"\r\n"), std::string::npos) << q2;
    EXPECT_NE(q3.find("\r\nrecord \"ctf_09Jan00-062529\"\r\n"), std::string::npos) << q3;
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax0.cfg"), kQ2Stop);
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax0.cfg"), kQ3Stop);

    Moment tenSecondsLater = kJan9;
    tenSecondsLater.second += 10;
    WriteScripts(state, tenSecondsLater);
    EXPECT_EQ(state.DemoName, "ctf_09Jan00-062539");
    EXPECT_NE(temp.Read("Quake2/baseq2/wrax1.cfg"), q2);
}

TEST_F(ScriptPassTest, IdlePassReplacesOnlyTheStartScripts) {
    Install(true, true);
    WriteScripts(state, kJan9);
    PassResult result = WriteIdleScripts(state);
    EXPECT_EQ(result.written.size(), 2u);
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax1.cfg"), kQ2Idle);
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax1.cfg"), kQ3Idle);
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax0.cfg"), kQ2Stop);
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax0.cfg"), kQ3Stop);
}

TEST_F(ScriptPassTest, AnUninstalledGameKeepsItsOldScripts) {
    Install(true, false);
    temp.Write("Quake3/baseq3/wrax1.cfg", "old");
    WriteScripts(state, kJan9);
    WriteIdleScripts(state);
    EXPECT_EQ(temp.Read("Quake3/baseq3/wrax1.cfg"), "old");
    EXPECT_FALSE(temp.Exists("Quake3/baseq3/wrax0.cfg"));
}

TEST_F(ScriptPassTest, AStopScriptThatHoldsItsBytesIsNotReplaced) {
    Install(true, false);
    // Read-only, so a replacement would fail: only one that is left alone succeeds.
    temp.Write("Quake2/baseq2/wrax0.cfg", kQ2Stop);
    temp.SetReadOnly("Quake2/baseq2/wrax0.cfg");
    PassResult result = WriteScripts(state, kJan9);
    EXPECT_EQ(Relative(result.written), kQ2Files);
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax0.cfg"), kQ2Stop);
}

TEST_F(ScriptPassTest, AFailedFileLeavesItsOldBytesAndThePassGoesOn) {
    Install(true, true);
    temp.Write("Quake2/baseq2/wrax1.cfg", "old start");
    temp.SetReadOnly("Quake2/baseq2/wrax1.cfg");
    std::filesystem::remove_all(temp.Native("Quake3/baseq3"));

    PassResult result = WriteScripts(state, kJan9);
    EXPECT_EQ(Relative(result.written), Paths{"Quake2\\baseq2\\wrax0.cfg"});
    EXPECT_EQ(result.failed.size(), 3u);
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax1.cfg"), "old start");
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax0.cfg"), kQ2Stop);
    EXPECT_FALSE(temp.Exists("Quake3/baseq3")) << "the base folder is never created";
    EXPECT_EQ(temp.Listing(), (Paths{"Quake2", "Quake2/baseq2", "Quake2/baseq2/wrax0.cfg",
                                     "Quake2/baseq2/wrax1.cfg", "Quake2/quake2.exe", "Quake3",
                                     "Quake3/quake3.exe"}))
        << "no temporary file is left behind";
    // Each game reports its first failure and why, so the user can be told.
    const GameOutcome& q2 = result.games[0];
    EXPECT_EQ(q2.state, GameOutcome::State::Failed);
    EXPECT_EQ(q2.failedPath, temp.Win("Quake2\\baseq2\\wrax1.cfg"));
    EXPECT_TRUE(platform::IsAccessDenied(q2.error)) << platform::ErrorText(q2.error);
    EXPECT_FALSE(q2.baseFolderMissing);
    const GameOutcome& q3 = result.games[1];
    EXPECT_EQ(q3.state, GameOutcome::State::Failed);
    EXPECT_EQ(q3.failedPath, temp.Win("Quake3\\baseq3\\wrax1.cfg"));
    EXPECT_FALSE(platform::IsAccessDenied(q3.error)) << platform::ErrorText(q3.error);
    EXPECT_TRUE(q3.baseFolderMissing);

    result = WriteIdleScripts(state);
    EXPECT_EQ(result.failed.size(), 2u);
    EXPECT_EQ(temp.Read("Quake2/baseq2/wrax1.cfg"), "old start");
}

}  // namespace
}  // namespace wrax
