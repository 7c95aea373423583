// Demos by the thousand, and a prefix that names a device: the program starts with the right
// name at once, follows each new demo quickly, and no name hangs or ends it.
#include <string>

#include "control_ids.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// From starting the program to its first scripts, the start of a Wine process included.
constexpr ULONGLONG kPromptStartMs = 4000;
// From a demo appearing to the start script naming the next one.
constexpr DWORD kReactionMs = 1000;

class DemoLookup : public WraxApp {
  protected:
    void UseSettings(const std::string& prefix, const std::string& format) const {
        Write("wrax.ini", SettingsFile(prefix, format, Path("q2\\"), Path("q3\\")));
    }
    std::string CurrentName() const { return DemoNameIn(StartScript(Games()[1])); }
    bool WaitForName(const std::string& name, DWORD timeoutMs) const {
        return WaitUntil([&] { return CurrentName() == name; }, timeoutMs);
    }
    // Two demos in Quake 3's base demos folder, as a player's own.
    void AddTwoDemos() const {
        temp_.MakeFolder(kDemos);
        Write(std::string(kDemos) + "ctf_1.dm_68", "demo");
        Write(std::string(kDemos) + "ctf_2.dm_68", "demo");
    }

    static constexpr const char* kDemos = "q3\\baseq3\\demos\\";
};

TEST_F(DemoLookup, ThousandsOfDemosTheFirstNameAndAQuickReaction) {
    // A constant pattern, as a player who numbers everything would have: 3,000 demos of the
    // name's stem and 2,000 others.
    UseSettings("m_", "-_-");
    temp_.MakeFolder(kDemos);
    for (int number = 1; number <= 3000; ++number) {
        Write(std::string(kDemos) + "m_-_-" + (number > 1 ? "-" + std::to_string(number) : "") +
                  ".dm_68",
              "demo");
    }
    for (int number = 1; number <= 2000; ++number) {
        Write(std::string(kDemos) + "ctf_" + std::to_string(number) + ".dm_68", "demo");
    }

    const ULONGLONG started = GetTickCount64();
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForName("m_-_--3001", kStartTimeoutMs)) << CurrentName();
    const ULONGLONG startMs = GetTickCount64() - started;
    RecordProperty("first_scripts_ms", std::to_string(startMs));
    EXPECT_LT(startMs, kPromptStartMs);

    for (int number = 3001; number <= 3003; ++number) {
        Write(std::string(kDemos) + "m_-_--" + std::to_string(number) + ".dm_68", "demo");
        const ULONGLONG appeared = GetTickCount64();
        EXPECT_TRUE(WaitForName("m_-_--" + std::to_string(number + 1), kReactionMs))
            << "after demo " << number << ": " << CurrentName();
        RecordProperty("reaction_ms_" + std::to_string(number),
                       std::to_string(GetTickCount64() - appeared));
    }
}

TEST_F(DemoLookup, ADevicesNameAsPrefixAtStart) {
    UseSettings("nul.", "ddmmmyy-hhnnss");
    AddTwoDemos();
    const SYSTEMTIME before = LocalNow();
    ASSERT_TRUE(Start());
    CheckLiveScripts(before, [](const SYSTEMTIME& time) { return "nul_" + DefaultLayout(time); });
}

TEST_F(DemoLookup, ADevicesNameTypedAsPrefix) {
    AddTwoDemos();
    ASSERT_TRUE(Start());
    // Key by key, as a player types it.
    for (const char* prefix : {"n", "nu", "nul", "nul.", "NUL.", "com1."}) {
        DWORD_PTR result = 0;
        EXPECT_NE(
            SendMessageTimeoutA(Control(txtPrefix), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(prefix),
                                SMTO_NORMAL, kStepTimeoutMs, &result),
            0)
            << "typing " << prefix << " got no answer";
        ASSERT_TRUE(Running()) << "typing " << prefix << " ended the program";
    }
    EXPECT_NE(ToolTipOf(Control(txtPrefix)).find("com1_"), std::string::npos)
        << ToolTipOf(Control(txtPrefix));

    SpoilScripts(kSpoilt);
    const SYSTEMTIME before = LocalNow();
    Click(cmdReady);
    ASSERT_TRUE(WaitForRewrite(kSpoilt));
    CheckLiveScripts(before, [](const SYSTEMTIME& time) { return "com1_" + DefaultLayout(time); });
}

}  // namespace
}  // namespace wrax::e2e
