#include "platform.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include <thread>
#endif

namespace wrax {
namespace {

using testing::TempFolder;

constexpr platform::Durability kCached = platform::Durability::Cached;

TEST(ReplaceFileWhole, CreatesAndReplacesWithExactBytes) {
    TempFolder temp;
    const std::string bytes("a\r\nb\0c\xff", 7);
    ASSERT_TRUE(platform::ReplaceFileWhole(temp.Win("f.cfg"), bytes, kCached));
    EXPECT_EQ(temp.Read("f.cfg"), bytes);
    ASSERT_TRUE(platform::ReplaceFileWhole(temp.Win("f.cfg"), "short", kCached));
    EXPECT_EQ(temp.Read("f.cfg"), "short");
    ASSERT_TRUE(platform::ReplaceFileWhole(temp.Win("f.cfg"), "", kCached));
    EXPECT_EQ(temp.Read("f.cfg"), "");
    EXPECT_EQ(temp.Listing(), std::vector<std::string>{"f.cfg"});
}

TEST(ReplaceFileWhole, RefusesADirectoryTarget) {
    TempFolder temp;
    temp.MakeFolder("wrax1.cfg");
    EXPECT_FALSE(platform::ReplaceFileWhole(temp.Win("wrax1.cfg"), "x", kCached));
    EXPECT_EQ(temp.Listing(), std::vector<std::string>{"wrax1.cfg"});
}

TEST(ReadWholeFile, ReadsEveryByteAndReportsAMissingFile) {
    TempFolder temp;
    std::string big(100000, 'x');
    big[5000] = '\0';
    temp.Write("big", big);
    std::string read;
    ASSERT_TRUE(platform::ReadWholeFile(temp.Win("big"), read));
    EXPECT_EQ(read, big);
    EXPECT_FALSE(platform::ReadWholeFile(temp.Win("none"), read));
}

TEST(FileNameEndings, TellWhatFollowsTheStemInEachFileName) {
    TempFolder temp;
    temp.MakeFolder("d");
    for (const char* file : {"d/Demo.dm_68", "d/demo-2.DM_68", "d/demox", "d/dem", "d/xdemo"}) {
        temp.Write(file, "");
    }
    temp.MakeFolder("d/demo.dm_68x");
    std::vector<std::string> endings = platform::FileNameEndings(temp.Win("d\\"), "DEMO");
    std::sort(endings.begin(), endings.end());
    EXPECT_EQ(endings, (std::vector<std::string>{"-2.DM_68", ".dm_68", "x"}));
    EXPECT_EQ(platform::FileNameEndings(temp.Win("none\\"), "demo"), std::vector<std::string>{});
    // The system answers a device's name with the device, whose name is shorter than the stem.
    EXPECT_EQ(platform::FileNameEndings(temp.Win("d\\"), "nul.09Jan00-062529"),
              std::vector<std::string>{});
}

#ifdef _WIN32
TEST(IsPlainFile, HiddenAndSystemFilesDoNotCount) {
    TempFolder temp;
    temp.Write("plain.exe", "");
    EXPECT_TRUE(platform::IsPlainFile(temp.Win("plain.exe")));
    for (DWORD attribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
        temp.Write("marked.exe", "");
        ASSERT_TRUE(SetFileAttributesA(temp.Win("marked.exe").c_str(), attribute));
        EXPECT_FALSE(platform::IsPlainFile(temp.Win("marked.exe"))) << attribute;
        ASSERT_TRUE(SetFileAttributesA(temp.Win("marked.exe").c_str(), FILE_ATTRIBUTE_NORMAL));
    }
}

TEST(ReplaceFileWhole, WaitsBrieflyForAReaderToLetGo) {
    TempFolder temp;
    temp.Write("wrax1.cfg", "old");
    // The game holds the script open without sharing deletion, as a plain fopen does.
    HANDLE reader = CreateFileA(temp.Win("wrax1.cfg").c_str(), GENERIC_READ, FILE_SHARE_READ,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(platform::ReplaceFileWhole(temp.Win("wrax1.cfg"), "new", kCached))
        << "a reader that holds on stops the replacement";
    EXPECT_EQ(temp.Read("wrax1.cfg"), "old");
    EXPECT_EQ(temp.Listing(), std::vector<std::string>{"wrax1.cfg"});

    // A reader that lets go while the replacement is retrying does not stop it.
    std::thread letGo([reader] {
        Sleep(30);
        CloseHandle(reader);
    });
    EXPECT_TRUE(platform::ReplaceFileWhole(temp.Win("wrax1.cfg"), "new", kCached));
    letGo.join();
    EXPECT_EQ(temp.Read("wrax1.cfg"), "new");
}
#endif

}  // namespace
}  // namespace wrax
