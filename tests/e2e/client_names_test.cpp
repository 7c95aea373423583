// The name in the start script is one every client of the installed games records under as it
// stands: ioquake3, CNQ3, Yamagi, KMQuake2 and r1q2 refuse a path holding "..", Q2PRO turns a
// letter outside ASCII into '_' and Yamagi reads it as UTF-8, while every Quake 3 client keeps
// it.
#include <windows.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "control_ids.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

struct Installed {
    const char* what;
    bool quake2, quake3;
};

void PrintTo(const Installed& installed, std::ostream* out) {
    *out << installed.what;
}

std::string Compact(const SYSTEMTIME& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04u%02u%02u-%02u%02u%02u", time.wYear, time.wMonth,
                  time.wDay, time.wHour, time.wMinute, time.wSecond);
    return text;
}

class ClientNames : public WraxApp, public ::testing::WithParamInterface<Installed> {
  protected:
    void SetUp() override {
        // The letter below is 'ö' in the code page the program runs in.
        ASSERT_EQ(GetACP(), 1252u);
        WraxApp::SetUp();
        for (const GameSetup& game : Games()) {
            if (IsInstalled(game)) {
                installed_.push_back(game);
            } else {
                ASSERT_TRUE(DeleteFileA(Path(game.folder + game.executable).c_str()));
            }
        }
    }

    bool IsInstalled(const GameSetup& game) const {
        return &game.game == &Quake2() ? GetParam().quake2 : GetParam().quake3;
    }

    std::vector<GameSetup> installed_;
};

TEST_P(ClientNames, EveryClientOfTheInstalledGamesWritesTheNameAsItStands) {
    struct NameCase {
        const char* what;
        const char* prefix;
        const char* pattern;
        std::string (*layout)(const SYSTEMTIME&, bool quake2);
    };
    const NameCase cases[] = {
        // The dots of "acc.." and the one before the extension's are runs of two: each is broken.
        {"dots", "acc..", "yyyymmdd-hhnnss.",
         [](const SYSTEMTIME& time, bool) { return "acc._" + Compact(time) + "_"; }},
        {"a letter outside ASCII", "J\xf6rg_", "ddmmmyy-hhnnss",
         [](const SYSTEMTIME& time, bool quake2) {
             return (quake2 ? "J_rg_" : "J\xf6rg_") + DefaultLayout(time);
         }},
    };
    ASSERT_TRUE(Start());
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Type(txtPrefix, c.prefix);
        Type(txtFormat, c.pattern);
        for (const GameSetup& game : installed_) {
            Write(game.folder + game.baseFolder + kStartScriptName, kSpoilt);
        }
        SYSTEMTIME before = LocalNow();
        Click(cmdReady);
        ASSERT_TRUE(WaitUntil([&] {
            for (const GameSetup& game : installed_) {
                if (StartScript(game) == kSpoilt) {
                    return false;
                }
            }
            return true;
        }));
        const std::string name = DemoNameIn(StartScript(installed_.front()));
        EXPECT_TRUE(IsNameOfMoment(name, before, [&](const SYSTEMTIME& time) {
            return c.layout(time, GetParam().quake2);
        })) << name;
        for (const GameSetup& game : installed_) {
            CheckScriptsFor(game.game, StartScript(game), StopScript(game), name);
        }
        IconEvent(WM_LBUTTONUP);
        ASSERT_TRUE(WaitUntil([&] { return MainVisible(); }));
    }
}

const Installed kInstalled[] = {
    {"Quake2", true, false},
    {"Quake3", false, true},
    {"Both", true, true},
};

INSTANTIATE_TEST_SUITE_P(Installed, ClientNames, ::testing::ValuesIn(kInstalled),
                         [](const ::testing::TestParamInfo<Installed>& info) {
                             return std::string(info.param.what);
                         });

}  // namespace
}  // namespace wrax::e2e
