// Ending the program, by its close button, by the end of the log-on session, by a quit message
// from another program or by a fault in its code: the settings are saved, the start scripts go
// idle, the stop scripts stay as they are and the icon goes.
#include "control_ids.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

enum class Ending {
    CloseButton,
    SessionEndWhileInTray,
    QuitFromAnotherProgram,
    ExceptionInAHandler,
    ExceptionInTheMessageLoop,
};

const char* NameOf(Ending ending) {
    switch (ending) {
        case Ending::CloseButton:
            return "CloseButton";
        case Ending::SessionEndWhileInTray:
            return "SessionEndWhileInTray";
        case Ending::QuitFromAnotherProgram:
            return "QuitFromAnotherProgram";
        case Ending::ExceptionInAHandler:
            return "ExceptionInAHandler";
        case Ending::ExceptionInTheMessageLoop:
            return "ExceptionInTheMessageLoop";
    }
    return "?";
}

// Keeps the parameter readable in the test list.
void PrintTo(Ending ending, std::ostream* out) {
    *out << NameOf(ending);
}

bool EndSession() {
    // Wine's own log-off: WM_QUERYENDSESSION and WM_ENDSESSION to every window, then the end of
    // their processes.
    std::string commandLine = "wineboot.exe --end-session";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    bool ended = WaitForSingleObject(process.hProcess, 20000) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ended;
}

class Closing : public WraxApp, public ::testing::WithParamInterface<Ending> {};

TEST_P(Closing, SavesSettingsAndLeavesIdleStartScripts) {
    const std::string kStopSentinel = "the stop script as the test left it\r\n";
    ASSERT_TRUE(Start());
    Type(txtPrefix, "my demo ");
    Type(txtFormat, "hhnn");
    if (GetParam() == Ending::SessionEndWhileInTray) {
        SpoilScripts(kSpoilt);
        Click(cmdReady);
        ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
        ASSERT_TRUE(WaitForRewrite(kSpoilt));
    }
    for (const GameSetup& game : Games()) {
        Write(game.folder + game.baseFolder + kStopScriptName, kStopSentinel);
    }

    switch (GetParam()) {
        case Ending::CloseButton:
            PostMessageA(main_, WM_CLOSE, 0, 0);
            break;
        case Ending::SessionEndWhileInTray:
            EXPECT_TRUE(EndSession());
            break;
        case Ending::QuitFromAnotherProgram:
            PostMessageA(main_, WM_QUIT, 0, 0);
            break;
        case Ending::ExceptionInAHandler:
            Cause(Fault::ThrowInHandler);
            break;
        case Ending::ExceptionInTheMessageLoop:
            Cause(Fault::ThrowOnFolderChange);
            // A mod folder appearing in a watched game folder.
            temp_.MakeFolder("q2\\newmod");
            break;
    }
    EXPECT_TRUE(WaitForExit()) << "still running 5 s after the end";

    const std::string settings = Read("wrax.ini");
    EXPECT_EQ(settings, SettingsFile("my demo ", "hhnn", Path("q2\\"), Path("q3\\")));

    // Quake 2's ends in the spaces that make it as long as a live one (114 bytes of commands).
    const std::string idleBodies[] = {
        "\r\n\r\nplay world/klaxon2\r\necho\r\necho\r\necho \"[WRAX IS NOT "
        "RUNNING]\"\r\necho\r\n//" +
            std::string(42, ' ') + "\r\n",
        "\r\n\r\nplay sound/world/klaxon2\r\necho\r\necho \"[WRAX IS NOT RUNNING]\"\r\necho\r\n",
    };
    for (size_t i = 0; i < Games().size(); ++i) {
        const GameSetup& game = Games()[i];
        std::string start = StartScript(game);
        EXPECT_EQ(start, IdleScriptFile(game.game.id)) << game.game.id;
        const std::string& body = idleBodies[i];
        EXPECT_TRUE(start.size() > body.size() &&
                    start.compare(start.size() - body.size(), body.size(), body) == 0)
            << game.game.id;
        EXPECT_EQ(StopScript(game), kStopSentinel) << game.game.id;
    }
    EXPECT_FALSE(IconShown()) << "the icon outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Endings, Closing,
                         ::testing::Values(Ending::CloseButton, Ending::SessionEndWhileInTray,
                                           Ending::QuitFromAnotherProgram,
                                           Ending::ExceptionInAHandler,
                                           Ending::ExceptionInTheMessageLoop),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return NameOf(info.param);
                         });

}  // namespace
}  // namespace wrax::e2e
