// Ending the program, by its close button or by the end of the log-on session: the settings are
// saved, the start scripts go idle, the stop scripts stay as they are and the icon goes.
#include "control_ids.h"
#include "scripts.h"
#include "settings.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

enum class Ending { CloseButton, SessionEndWhileInTray };

const char* NameOf(Ending ending) {
    return ending == Ending::CloseButton ? "CloseButton" : "SessionEndWhileInTray";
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
    bool ended = WaitForSingleObject(process.hProcess, Scaled(20000)) == WAIT_OBJECT_0;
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

    if (GetParam() == Ending::CloseButton) {
        EXPECT_TRUE(Close()) << "still running 5 s after WM_CLOSE";
    } else {
        EXPECT_TRUE(EndSession());
        EXPECT_TRUE(WaitForExit()) << "still running 5 s after the session ended";
    }

    const std::string settings = Read("wrax.ini");
    EXPECT_EQ(settings, SettingsFile("my demo ", "hhnn", Path("q2\\"), Path("q3\\")));
    AppState state;
    state.NamePrefix = "my demo ";
    state.NameFormat = "hhnn";
    SetGameFolder(state, Quake2(), Path("q2\\"));
    SetGameFolder(state, Quake3(), Path("q3\\"));
    EXPECT_EQ(settings, SettingsText(state));

    const std::string idleBodies[] = {
        "\r\n\r\nplay world/klaxon2\r\necho\r\necho\r\necho \"[WRAX IS NOT RUNNING]\"\r\necho\r\n",
        "\r\n\r\nplay sound/world/klaxon2\r\necho\r\necho \"[WRAX IS NOT RUNNING]\"\r\necho\r\n",
    };
    for (size_t i = 0; i < Games().size(); ++i) {
        const GameSetup& game = Games()[i];
        std::string start = StartScript(game);
        EXPECT_EQ(start, ScriptText(game.game, ScriptKind::Idle, "")) << game.game.id;
        const std::string& body = idleBodies[i];
        EXPECT_TRUE(start.size() > body.size() &&
                    start.compare(start.size() - body.size(), body.size(), body) == 0)
            << game.game.id;
        EXPECT_EQ(StopScript(game), kStopSentinel) << game.game.id;
    }
    EXPECT_FALSE(IconShown()) << "the icon outlived the program";
}

INSTANTIATE_TEST_SUITE_P(Endings, Closing,
                         ::testing::Values(Ending::CloseButton, Ending::SessionEndWhileInTray),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                             return NameOf(info.param);
                         });

}  // namespace
}  // namespace wrax::e2e
