#include "demo_name.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app_state.h"
#include "installed_games.h"

namespace wrax {
namespace {

using testing::kJan9;
const Moment kFeb3 = {2001, 2, 3, 7, 4, 5};

struct FormatCase {
    Moment moment;
    const char* pattern;
    const char* expected;
};

// The numbers of names and tooltips read as printf's "%0*d" would lay them out.
TEST(ZeroPadded, MatchesPrintf) {
    for (int value : {0, 7, 42, 1999, 2000, 123456, -5, -42, 2147483647, -2147483647 - 1}) {
        for (int width : {0, 1, 2, 3, 4, 12}) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%0*d", width, value);
            EXPECT_EQ(ZeroPadded(value, width), expected) << value << " width " << width;
        }
    }
}

TEST(FormatDemoTime, LaysOutTheMomentByThePattern) {
    const FormatCase cases[] = {
        {kJan9, "ddmmmyy-hhnnss", "09Jan00-062529"},
        {kJan9, "yyyy-mm-dd_hh.nn.ss", "2000-01-09_06.25.29"},
        {kFeb3, "d.m.yy_h-n-s", "3.2.01_7-4-5"},
        {kJan9, "ddd", "Sun"},
        {kJan9, "mmm", "Jan"},
        {kFeb3, "ddd mmm", "Sat Feb"},
        {{2026, 12, 13, 23, 59, 0}, "ddd dd mmm yyyy hh:nn:ss", "Sun 13 Dec 2026 23:59:00"},
        // Literal text, upper case included, copies through unchanged.
        {kJan9, "-_-", "-_-"},
        {kJan9, "DD YYYY", "DD YYYY"},
        // Longest token first: dddd is ddd then d; yyy is yy then a literal y.
        {kJan9, "dddd", "Sun9"},
        {kJan9, "yyy", "00y"},
        {kJan9, "mmmm", "Jan1"},
        {kJan9, "hnh", "6256"},
        {kJan9, "", ""},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatDemoTime(c.moment, c.pattern), c.expected) << "pattern " << c.pattern;
    }
}

struct NameCase {
    const char* prefix;
    const char* pattern;
    const char* expected;
};

TEST(MakeDemoName, JoinsPrefixAndTimeIntoASafeFileName) {
    const NameCase cases[] = {
        {"ctf_", "ddmmmyy-hhnnss", "ctf_09Jan00-062529"},
        {"", "ddmmmyy-hhnnss", "09Jan00-062529"},
        // The prefix is never interpreted or trimmed.
        {" dd mm ", "yy", " dd mm 00"},
        // An empty pattern still gives a time stamp; a literal one stays literal.
        {"x", "", "x09Jan00-062529"},
        {"", "-_-", "-_-"},
        // Characters a Windows file name cannot hold, or that would end the quoted console
        // argument or the line, become '_'; other bytes pass.
        {"a\"; quit; echo \"", "", "a_; quit; echo _09Jan00-062529"},
        {"\\/:*?\"<>|", "", "_________09Jan00-062529"},
        {"cr\rlf\ntab\tdel\x7f", "hh", "cr_lf_tab_del_06"},
        {"\xe9t\xe9_", "hh:nn", "\xe9t\xe9_06_25"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(MakeDemoName(c.prefix, c.pattern, kJan9), c.expected) << "prefix " << c.prefix;
    }
}

TEST(MakeDemoName, FitsQuakeThreesLimitKeepingTheTimeWhole) {
    const std::string time = "09Jan00-062529";
    struct LimitCase {
        std::string prefix, pattern;
        int number;
        std::string expected;
    };
    const LimitCase cases[] = {
        {std::string(49, 'p'), "", 1, std::string(49, 'p') + time},
        {std::string(70, 'p'), "", 1, std::string(49, 'p') + time},
        {std::string(70, 'p'), "", 12, std::string(46, 'p') + time + "-12"},
        // A time part too long on its own keeps its end, the number included.
        {"p", std::string(60, '-') + "hhnnss", 1, std::string(57, '-') + "062529"},
        {"p", std::string(60, '-') + "hhnnss", 3, std::string(55, '-') + "062529-3"},
    };
    for (const LimitCase& c : cases) {
        std::string name = MakeDemoName(c.prefix, c.pattern, kJan9, c.number);
        EXPECT_EQ(name, c.expected) << c.prefix.size() << " " << c.pattern;
        EXPECT_LE(name.size(), kMaxDemoNameBytes);
    }
}

TEST(MakeDemoName, NeverNamesADevice) {
    struct DeviceCase {
        const char* prefix;
        const char* pattern;
        int number;
        const char* expected;
    };
    const DeviceCase cases[] = {
        // The game adds its extension, and NUL.dm_68 is still the device.
        {"nul.", "", 1, "nul_09Jan00-062529"},
        {"nul.", "", 2, "nul_09Jan00-062529-2"},
        {"CON.", "hh", 1, "CON_06"},
        {"aux ", ".hh", 1, "aux_.06"},
        {"Com1.", "hh", 1, "Com1_06"},
        {"lpt0.", "hh", 1, "lpt0_06"},
        {"COM\xb9.", "hh", 1, "COM\xb9_06"},
        {"conout$.", "hh", 1, "conout$_06"},
        // A name that is the device's name alone gets its '_' at the end, numbered or not.
        {"CO", "M1", 1, "COM1_"},
        {"CO", "M1", 3, "COM1_-3"},
        {"PR", "N ", 1, "PRN_"},
        // Names that only look like one.
        {"nul", "", 1, "nul09Jan00-062529"},
        {"con1.", "hh", 1, "con1.06"},
        {"com10.", "hh", 1, "com10.06"},
        {"a.nul.", "hh", 1, "a.nul.06"},
    };
    for (const DeviceCase& c : cases) {
        EXPECT_EQ(MakeDemoName(c.prefix, c.pattern, kJan9, c.number), c.expected)
            << c.prefix << c.pattern << " " << c.number;
    }
}

TEST(MakeDemoName, FollowsTheRulesOfTheGamesThatRecordIt) {
    NameRules noDash;
    noDash.badFirstChars = "-";
    NameRules short30;
    short30.maxBytes = 30;
    NameRules tiny;
    tiny.maxBytes = 5;
    struct RuleCase {
        const NameRules& rules;
        std::string prefix, pattern;
        int number;
        std::string expected;
    };
    const RuleCase cases[] = {
        // Q2PRO reads an argument starting with '-' as an option.
        {noDash, "", "-_-", 1, "__-"},
        {noDash, "", "-_-", 2, "__--2"},
        {noDash, "-x", "hh", 1, "_x06"},
        {noDash, "x", "-_-", 1, "x-_-"},
        {noDash, "p", std::string(70, '-'), 1, "_" + std::string(62, '-')},
        {short30, std::string(70, 'p'), "", 1, std::string(16, 'p') + "09Jan00-062529"},
        {short30, std::string(70, 'p'), "", 12, std::string(13, 'p') + "09Jan00-062529-12"},
        // However tight a client's path, a name keeps room for its time and number.
        {tiny, std::string(70, 'p'), "", 1,
         std::string(kMinDemoNameBytes - 14, 'p') + "09Jan00-062529"},
    };
    for (const RuleCase& c : cases) {
        EXPECT_EQ(MakeDemoName(c.prefix, c.pattern, kJan9, c.number, c.rules), c.expected)
            << c.prefix.size() << " " << c.pattern << " " << c.number;
    }
}

// The rules of every client of the installed games, as the passes gather them.
NameRules RulesOf(bool quake2, bool quake3) {
    NameRules rules;
    if (quake2) {
        AddClientRules(Quake2(), rules);
    }
    if (quake3) {
        AddClientRules(Quake3(), rules);
    }
    return rules;
}

TEST(MakeDemoName, EveryClientOfTheInstalledGamesWritesItAsItStands) {
    struct ClientCase {
        const char* what;
        bool quake2, quake3;
        const char* prefix;
        const char* pattern;
        const char* expected;
    };
    const ClientCase cases[] = {
        // ioquake3, CNQ3, Yamagi, KMQuake2 and r1q2 refuse a path holding "..", the extension's
        // dot after the name included: the run is broken, the prefix kept.
        {"dots, Quake 3", false, true, "acc..", "yyyymmdd-hhnnss.", "acc._20000109-062529_"},
        {"dots, Quake 2", true, false, "acc..", "yyyymmdd-hhnnss.", "acc._20000109-062529_"},
        {"dots, both", true, true, "acc..", "yyyymmdd-hhnnss.", "acc._20000109-062529_"},
        {"three dots", false, true, "...", "hh", "._.06"},
        {"one dot stays", true, true, "a.b.", "hh", "a.b.06"},
        // Q2PRO drops a name "." as a path of its own; the others see ".." before the extension.
        {"a dot alone", true, false, "", ".", "_"},
        // Q2PRO turns every byte outside printable ASCII into '_', Yamagi reads UTF-8; every
        // Quake 3 client opens the name through the ANSI code page.
        {"a letter outside ASCII, Quake 3", false, true, "J\xf6rg_", "hh", "J\xf6rg_06"},
        {"a letter outside ASCII, Quake 2", true, false, "J\xf6rg_", "hh", "J_rg_06"},
        {"a letter outside ASCII, both", true, true, "J\xf6rg_", "hh", "J_rg_06"},
        {"in the pattern too", true, false, "", "hh\xe9", "06_"},
        // Quake3e and oDFe drop a demo extension from the name, Q2PRO adds none to it.
        {"Quake3e's extension", false, true, "x", "hh.DM_68", "x06_DM_68"},
        {"the other protocol's", false, true, "x", "hh.DM_71", "x06_DM_71"},
        {"Quake 2's kept by Quake 3", false, true, "x", "hh.DM2", "x06.DM2"},
        {"Q2PRO's extension", true, false, "x", "hh.DM2", "x06_DM2"},
        // Q2PRO reads "-..." as an option.
        {"a dash first, Quake 2", true, false, "-x", "hh", "_x06"},
        {"a dash first, Quake 3", false, true, "-x", "hh", "-x06"},
    };
    for (const ClientCase& c : cases) {
        EXPECT_EQ(MakeDemoName(c.prefix, c.pattern, kJan9, 1, RulesOf(c.quake2, c.quake3)),
                  c.expected)
            << c.what;
    }
    // The same stem for every number, so the search for a free number sees every demo of it.
    EXPECT_EQ(MakeDemoName("a..", "hh.", kJan9, 3, RulesOf(true, true)), "a._06_-3");
    EXPECT_EQ(MakeDemoName(std::string(70, 'p'), "", kJan9, 1, RulesOf(false, true)).size(),
              kMaxDemoNameBytes);
}

TEST(DayOfWeek, FollowsTheGregorianCalendar) {
    EXPECT_EQ(DayOfWeek({2000, 1, 9}), 0);    // Sunday
    EXPECT_EQ(DayOfWeek({2000, 2, 29}), 2);   // Tuesday, leap day
    EXPECT_EQ(DayOfWeek({1900, 3, 1}), 4);    // Thursday, 1900 not a leap year
    EXPECT_EQ(DayOfWeek({2026, 12, 13}), 0);  // Sunday
    EXPECT_EQ(DayOfWeek({9999, 12, 31}), 5);  // Friday
}

}  // namespace
}  // namespace wrax
