#include "settings.h"

#include <gtest/gtest.h>

#include "fixed_files.h"
#include "temp_folder.h"

namespace wrax {
namespace {

using testing::TempFolder;

const char kDefaultFile[] =
    "// Wrax v2.02 Settings File.\r\n"
    "// Changes are NOT recommended!\r\n"
    "// ----------------------------\r\n"
    "NamePrefix=\r\n"
    "NameFormat=ddmmmyy-hhnnss\r\n"
    "Q2Folder=C:\\Quake2\\\r\n"
    "Q3Folder=C:\\Quake3\\\r\n"
    "// ===================================================================\r\n";

TEST(Settings, WritesTheEightLinesExactly) {
    EXPECT_EQ(SettingsText(AppState{}), kDefaultFile);
}

TEST(Settings, RoundTripKeepsEveryValueVerbatim) {
    TempFolder temp;
    AppState saved;
    saved.AppFolder = temp.Win();
    // A NUL byte, as a hand edit may leave, must not cut the file short when read back.
    saved.NamePrefix = std::string("  [clan]\0x=y  ", 14);
    saved.NameFormat = "yyyy = yy";
    SetGameFolder(saved, Quake2(), "D:\\Games\\Quake 2\\");
    SetGameFolder(saved, Quake3(), "E:\\");
    ASSERT_TRUE(SaveSettings(saved));
    EXPECT_EQ(temp.Read("wrax.ini"),
              testing::SettingsFile(saved.NamePrefix, "yyyy = yy", "D:\\Games\\Quake 2\\", "E:\\"));

    AppState loaded;
    loaded.AppFolder = temp.Win();
    ASSERT_TRUE(LoadSettings(loaded));
    EXPECT_EQ(loaded.NamePrefix, saved.NamePrefix);
    EXPECT_EQ(loaded.NameFormat, saved.NameFormat);
    EXPECT_EQ(loaded.Q2Folder, saved.Q2Folder);
    EXPECT_EQ(loaded.Q2Base, "D:\\Games\\Quake 2\\baseq2\\");
    EXPECT_EQ(loaded.Q3Base, "E:\\baseq3\\");
}

struct ReadCase {
    const char* name;
    std::string text;
    std::string prefix;
    const char* format;
    const char* q2Folder;
    const char* q2Base;
};

TEST(Settings, ReadsHandEditedFiles) {
    const ReadCase cases[] = {
        {"empty file", "", "", "ddmmmyy-hhnnss", "C:\\Quake2\\", "C:\\Quake2\\baseq2\\"},
        {"keys are case-sensitive", "namePrefix=abc\r\nNAMEFORMAT=x", "", "ddmmmyy-hhnnss",
         "C:\\Quake2\\", "C:\\Quake2\\baseq2\\"},
        {"last key wins", "NamePrefix=a\r\nNamePrefix=b\r\n", "b", "ddmmmyy-hhnnss", "C:\\Quake2\\",
         "C:\\Quake2\\baseq2\\"},
        {"empty values", "NamePrefix=\nNameFormat=\nQ2Folder=", "", "", "", "baseq2\\"},
        {"LF line ends", "NamePrefix=p\nQ2Folder=D:\\Q2\\\n", "p", "ddmmmyy-hhnnss", "D:\\Q2\\",
         "D:\\Q2\\baseq2\\"},
        {"lone CR line ends", "NamePrefix=p\rNameFormat=hh\rQ2Folder=D:\\Q2\\", "p", "hh",
         "D:\\Q2\\", "D:\\Q2\\baseq2\\"},
        {"no backslash is added", "Q2Folder=D:\\Q2", "", "ddmmmyy-hhnnss", "D:\\Q2",
         "D:\\Q2baseq2\\"},
        {"value runs to the line end", "NameFormat=yyyy = yy\r\n", "", "yyyy = yy", "C:\\Quake2\\",
         "C:\\Quake2\\baseq2\\"},
        {"leading space is no key", " NamePrefix=x\r\n", "", "ddmmmyy-hhnnss", "C:\\Quake2\\",
         "C:\\Quake2\\baseq2\\"},
        {"NUL bytes and binary", std::string("\0\xff\r\nNamePrefix=a\0b\r\n\x01", 21),
         std::string("a\0b", 3), "ddmmmyy-hhnnss", "C:\\Quake2\\", "C:\\Quake2\\baseq2\\"},
    };
    for (const ReadCase& c : cases) {
        AppState state;
        ApplySettingsText(state, c.text);
        EXPECT_EQ(state.NamePrefix, c.prefix) << c.name;
        EXPECT_EQ(state.NameFormat, c.format) << c.name;
        EXPECT_EQ(state.Q2Folder, c.q2Folder) << c.name;
        EXPECT_EQ(state.Q2Base, c.q2Base) << c.name;
        EXPECT_EQ(state.Q3Folder, "C:\\Quake3\\") << c.name;
    }
}

TEST(Settings, AMissingFileLeavesTheDefaults) {
    TempFolder temp;
    AppState state;
    state.AppFolder = temp.Win();
    EXPECT_TRUE(LoadSettings(state));
    EXPECT_EQ(SettingsText(state), kDefaultFile);
}

TEST(Settings, AFailedSaveLeavesTheOldFile) {
    TempFolder temp;
    temp.Write("wrax.ini", "NamePrefix=old\r\n");
    temp.SetReadOnly("wrax.ini");
    AppState state;
    state.AppFolder = temp.Win();
    EXPECT_FALSE(SaveSettings(state));
    EXPECT_EQ(temp.Read("wrax.ini"), "NamePrefix=old\r\n");
    EXPECT_EQ(temp.Listing(), std::vector<std::string>{"wrax.ini"});

    state.AppFolder = temp.Win("missing\\");
    EXPECT_FALSE(SaveSettings(state));
    EXPECT_FALSE(temp.Exists("missing"));
}

}  // namespace
}  // namespace wrax
