// Text in a double-byte code page, where the second byte of a character can be '\' or a token
// letter. The POSIX platform takes the code page the test gives it; under Wine the end-to-end
// tests run the program in code page 932.
#ifndef _WIN32

#include <gtest/gtest.h>

#include "ansi_text.h"
#include "app_state.h"
#include "demo_name.h"
#include "installed_games.h"
#include "platform_testing.h"

namespace wrax {
namespace {

// KATAKANA SO ends in the byte of '\', DO in the byte of 'h'.
const std::string kSo = "\x83\x5c";
const std::string kDo = "\x83\x68";
using testing::kJan9;

class DoubleByte : public ::testing::Test {
  protected:
    DoubleByte() { platform::testing::SetAnsiCodePage(932); }
    ~DoubleByte() override { platform::testing::SetAnsiCodePage(1252); }
};

TEST_F(DoubleByte, FoldersEndInWholeCharacters) {
    EXPECT_EQ(EnsureTrailingBackslash("C:\\" + kSo), "C:\\" + kSo + "\\");
    EXPECT_EQ(EnsureTrailingBackslash("C:\\" + kSo + "\\"), "C:\\" + kSo + "\\");
    EXPECT_EQ(WithoutLastChar("C:\\" + kSo + "\\"), "C:\\" + kSo);
    EXPECT_EQ(WithoutLastChar("C:\\" + kSo), "C:\\");
    EXPECT_EQ(FolderOf("C:\\" + kSo + "\\wrax" + kSo + ".exe"), "C:\\" + kSo + "\\");
    EXPECT_EQ(FolderOf(kSo + "x"), "");
}

TEST_F(DoubleByte, NamesKeepEveryCharacterWhole) {
    EXPECT_EQ(FormatDemoTime(kJan9, kDo + "hh"), kDo + "06");
    EXPECT_EQ(MakeDemoName(kSo + "/", kDo + "-hh", kJan9), kSo + "_" + kDo + "-06");
    // Cutting at byte 63 would split a character: it goes whole, at the end of a prefix and at
    // the start of a time part too long on its own.
    EXPECT_EQ(MakeDemoName(std::string(48, 'p') + kSo, "ddmmmyy-hhnnss", kJan9),
              std::string(48, 'p') + "09Jan00-062529");
    EXPECT_EQ(MakeDemoName("", kDo + std::string(62, '-'), kJan9), std::string(62, '-'));
}

TEST_F(DoubleByte, ALeadByteTakesOnlyATrailByteIntoItsCharacter) {
    struct PairCase {
        const char* what;
        std::string prefix, pattern, expected;
    };
    const PairCase cases[] = {
        // A quote after a lead byte is still a quote: it must not end the record argument.
        {"quote", "\x83\"; quit; echo \"", "hh", "__; quit; echo _06"},
        {"quote in the pattern", "", "hh\x83\"", "06__"},
        {"line end", "\x83\n", "hh", "__06"},
        // Prefix and time part are whole texts: a lead byte ending the prefix does not take the
        // first letter of the month.
        {"lead byte ending the prefix", "x\x83", "mmm", "x_Jan"},
        {"lead byte ending the pattern", "", "hh\x83", "06_"},
        {"valid pairs", kSo + kDo, "hh" + kSo, kSo + kDo + "06" + kSo},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(MakeDemoName(c.prefix, c.pattern, kJan9), c.expected) << c.what;
    }
}

// Every Quake 3 client opens the name through the ANSI code page, but makes a folder at every
// '\' byte of the path (ioquake3's FS_CreatePath): SO would split there. Quake 2's Q2PRO and
// Yamagi take no double-byte text.
TEST_F(DoubleByte, ACharacterStaysWhereEveryClientOfTheInstalledGamesWritesIt) {
    NameRules quake3;
    AddClientRules(Quake3(), quake3);
    NameRules both = quake3;
    AddClientRules(Quake2(), both);
    EXPECT_EQ(MakeDemoName(kDo + "x", kDo + "hh", kJan9, 1, quake3), kDo + "x" + kDo + "06");
    EXPECT_EQ(MakeDemoName(kSo + "x", "hh" + kSo, kJan9, 1, quake3), "_x06_");
    EXPECT_EQ(MakeDemoName(kDo + kSo, "hh", kJan9, 1, both), "__06");
}

TEST_F(DoubleByte, FolderNamesCompareWithoutCaseButByWholeCharacters) {
    struct Case {
        std::string a, b;
        bool equal;
    };
    const Case cases[] = {
        {"C:\\Quake3\\", "C:\\QUAKE3\\", true},
        {"C:\\Quake3\\", "c:\\quake3\\", true},
        {"C:\\Quake3\\", "C:\\Quake2\\", false},
        {"C:\\Quake3\\", "C:\\Quake3", false},
        {"C:\\" + kDo + "\\", "C:\\" + kDo + "\\", true},
        // DO and a lead byte with 'H' after it are different characters.
        {"C:\\" + kDo + "\\", "C:\\\x83H\\", false},
        {"C:\\" + kSo + "x", "C:\\" + kSo + "X", true},
        // '@' and '`' differ by the case bit but are no letters.
        {"@", "`", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EqualIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace wrax

#endif
