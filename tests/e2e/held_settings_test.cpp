// The settings file held open by another program without sharing while Wrax starts: Wrax shows
// its defaults, says so, and never writes them over the player's file; once the file can be
// read, its values come back.
#include "control_ids.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

using HeldSettings = WraxApp;

TEST_F(HeldSettings, AreNeverWrittenOverAndComeBackOnceFree) {
    struct Case {
        const char* name;
        bool freedBeforeClose;
    };
    const Case cases[] = {
        {"held until Wrax has closed", false},
        {"freed while Wrax runs", true},
    };
    const std::string settings = "NamePrefix=ctf_\r\nQ2Folder=" + Path(Games()[0].folder) +
                                 "\r\nQ3Folder=" + Path(Games()[1].folder) + "\r\n";
    const std::string start = Games()[0].folder + Games()[0].baseFolder + kStartScriptName;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("wrax.ini", settings);
        Write(start, kSpoilt);
        HANDLE held = CreateFileA(Path("wrax.ini").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(Start());
        EXPECT_EQ(Text(txtPrefix), "") << "the defaults are shown";
        EXPECT_NE(Text(txtQuake2), Path("q2"));
        for (int emblem : {imgQuake2, imgQuake3}) {
            EXPECT_NE(ToolTipOf(Control(emblem)).find("Cannot read the settings file"),
                      std::string::npos)
                << "the emblems tell why";
        }
        EXPECT_EQ(Read(start), kSpoilt) << "no scripts where the player did not ask for them";

        if (c.freedBeforeClose) {
            CloseHandle(held);
            // Ready runs a pass at once, which reads the file again.
            Click(cmdReady);
            EXPECT_TRUE(WaitUntil(
                [&] { return Text(txtPrefix) == "ctf_" && Text(txtQuake2) == Path("q2"); }));
            EXPECT_TRUE(
                WaitUntil([&] { return Read(start).find("record \"ctf_") != std::string::npos; }));
            // Back from the notification area, the emblem tells of the pass since.
            IconEvent(WM_LBUTTONUP);
            EXPECT_TRUE(WaitUntil([&] { return MainVisible(); }));
            EXPECT_EQ(ToolTipOf(Control(imgQuake2)).find("settings file"), std::string::npos);
            ASSERT_TRUE(Close());
            EXPECT_NE(Read("wrax.ini").find("\r\nNamePrefix=ctf_\r\n"), std::string::npos);
            EXPECT_NE(Read("wrax.ini").find("\r\nQ2Folder=" + Path("q2\\") + "\r\n"),
                      std::string::npos);
            EXPECT_EQ(Read(start), IdleScriptFile(Games()[0].game.id));
        } else {
            ASSERT_TRUE(Close());
            CloseHandle(held);
            EXPECT_EQ(Read("wrax.ini"), settings) << "the player's settings are kept";
            EXPECT_EQ(Read(start), kSpoilt);
        }
    }
}

}  // namespace
}  // namespace wrax::e2e
