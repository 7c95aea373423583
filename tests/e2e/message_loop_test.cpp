// The message loop's wait on the watched folders failing: the program goes on, and so does the
// watch after the next pass.
#include "control_ids.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

using MessageLoop = WraxApp;

TEST_F(MessageLoop, AFailedWaitNeitherEndsTheProgramNorTheWatch) {
    // A constant pattern: the name changes only when a demo takes it.
    Write("wrax.ini", SettingsFile("clip", "-_-", Path("q2\\"), Path("q3\\")));
    ASSERT_TRUE(Start());
    Cause(Fault::BreakFolderWatch);
    ASSERT_TRUE(CaughtUp());
    ASSERT_TRUE(Running()) << "a failed wait ended the program";

    // Ready's pass watches the folders afresh.
    SpoilScripts(kSpoilt);
    Click(cmdReady);
    ASSERT_TRUE(WaitForRewrite(kSpoilt));
    const GameSetup& quake2 = Games()[0];
    const std::string name = DemoNameIn(StartScript(quake2));
    temp_.MakeFolder("q2\\baseq2\\demos");
    Write("q2\\baseq2\\demos\\" + name + ".dm2", "demo");
    EXPECT_TRUE(WaitUntil([&] { return DemoNameIn(StartScript(quake2)) != name; }, 1000))
        << "the new demo did not move the name on: the folders are no longer watched";

    EXPECT_TRUE(Close());
    EXPECT_EQ(StartScript(quake2), IdleScriptFile(quake2.game.id));
}

}  // namespace
}  // namespace wrax::e2e
