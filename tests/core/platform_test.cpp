/*
 * Tests the platform layer's file work, each case against a fresh TempFolder: replacing a file
 * whole with exact bytes, reading it back, listing a folder's files, folding names for comparison
 * and a folder's settled stamp, plus, on Windows, folder-time support, hidden or system files and
 * retrying past a reader. Each test writes through the folder's helpers, calls platform with the
 * Windows-style path from Win, then checks the bytes and the listing. Listing checks show that no
 * temporary file is left beside the target.
 */
#include "platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include <thread>
#endif

namespace wrax {
namespace {

using testing::TempFolder;

// Every replacement here asks only for Cached durability: the tests check bytes and names, not
// what survives a power loss.
constexpr platform::Durability kCached = platform::Durability::Cached;

TEST(ReplaceFileWhole, CreatesAndReplacesWithExactBytes) {
    TempFolder temp;
    // Seven bytes with CRLF, a NUL and 0xFF. The length is given so the NUL does not end the
    // string, and each byte must come back unchanged, with no line-end translation.
    const std::string bytes("a\r\nb\0c\xff", 7);
    ASSERT_TRUE(platform::ReplaceFileWhole(temp.Win("f.cfg"), bytes, kCached));
    EXPECT_EQ(temp.Read("f.cfg"), bytes);
    // A shorter replacement must drop the old tail: reading back exactly "short" shows the file
    // was cut, not overwritten in place.
    ASSERT_TRUE(platform::ReplaceFileWhole(temp.Win("f.cfg"), "short", kCached));
    EXPECT_EQ(temp.Read("f.cfg"), "short");
    ASSERT_TRUE(platform::ReplaceFileWhole(temp.Win("f.cfg"), "", kCached));
    EXPECT_EQ(temp.Read("f.cfg"), "");
    // After three replacements only the target is there: no temporary name stays behind.
    EXPECT_EQ(temp.Listing(), std::vector<std::string>{"f.cfg"});
}

TEST(ReplaceFileWhole, RefusesADirectoryTarget) {
    TempFolder temp;
    // A folder under the script's name: the replacement returns false and the folder stays.
    temp.MakeFolder("wrax1.cfg");
    EXPECT_FALSE(platform::ReplaceFileWhole(temp.Win("wrax1.cfg"), "x", kCached));
    EXPECT_EQ(temp.Listing(), std::vector<std::string>{"wrax1.cfg"});
}

// A crash while a script was written leaves its temporary file beside it. The Windows build
// always writes through wrax.tmp, which the next write there takes over; the POSIX stand-in takes
// a name of its own each time, so there the leftover stays, stopping nothing.
TEST(ReplaceFileWhole, ATemporaryFileLeftByACrashStopsNoLaterWrite) {
#ifdef _WIN32
    const std::vector<std::string> left = {"wrax1.cfg"};
#else
    const std::vector<std::string> left = {"wrax.tmp", "wrax1.cfg"};
#endif
    struct Case {
        const char* name;
        std::string leftover;
    };
    // A longer leftover shows whether the write cuts it to its own length.
    const Case cases[] = {
        {"cut short before its first byte", ""},
        {"cut short after some lines of a longer script", "// the first line\r\necho\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        temp.Write("wrax1.cfg", "old");
        temp.Write("wrax.tmp", c.leftover);
        ASSERT_TRUE(platform::ReplaceFileWhole(temp.Win("wrax1.cfg"), "new", kCached));
        EXPECT_EQ(temp.Read("wrax1.cfg"), "new");
        EXPECT_EQ(temp.Listing(), left);
    }
}

TEST(ReadWholeFile, ReadsEveryByteAndReportsAMissingFile) {
    TempFolder temp;
    // 100000 bytes with a NUL at 5000: the read must stop neither at the NUL nor at some buffer
    // size short of the whole file.
    std::string big(100000, 'x');
    big[5000] = '\0';
    temp.Write("big", big);
    std::string read;
    ASSERT_TRUE(platform::ReadWholeFile(temp.Win("big"), read));
    EXPECT_EQ(read, big);
    EXPECT_FALSE(platform::ReadWholeFile(temp.Win("none"), read));
}

TEST(FileNames, ListTheFilesOfAFolderAndNoSubfolder) {
    TempFolder temp;
    // A subfolder named like a demo must not be listed. Names come back in their own case, in no
    // promised order, hence the sort.
    temp.MakeFolder("d/demo.dm_68x");
    for (const char* file : {"d/Demo.dm_68", "d/demo-2.DM_68"}) {
        temp.Write(file, "");
    }
    std::vector<std::string> names = platform::FileNames(temp.Win("d\\"));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Demo.dm_68", "demo-2.DM_68"}));
    // A folder that is not there lists as empty.
    EXPECT_EQ(platform::FileNames(temp.Win("none\\")), std::vector<std::string>{});
}

TEST(FoldCase, NamesEqualButForCaseFoldAlike) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"Demo.dm_68", "DEMO.DM_68", true},
        {"ctf_09jan00-062529", "CTF_09JAN00-062529", true},
        {"demo-2", "demo-3", false},
        {"demo", "demo_", false},
    };
    for (const Case& c : cases) {
        // Only whether folded names are equal is tested, not what form FoldCase gives.
        EXPECT_EQ(platform::FoldCase(c.a) == platform::FoldCase(c.b), c.same) << c.a << " " << c.b;
    }
}

TEST(SettledStamp, OnlyAFolderLeftAloneAWhileHasOneAndANewNameMovesIt) {
    TempFolder temp;
    temp.MakeFolder("d");
    const std::string folder = temp.Win("d\\");
    // A folder made just now has no stamp: its change is too recent to count as settled.
    EXPECT_FALSE(platform::SettledStamp(folder)) << "a folder changed just now";
    temp.SetChangedLongAgo("d");
    std::optional<long long> stamp = platform::SettledStamp(folder);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(platform::SettledStamp(folder), stamp);
    temp.Write("d/demo.dm_68", "");
    // A new name inside changes the folder's time, so the stamp no longer equals the one taken
    // before.
    EXPECT_NE(platform::SettledStamp(folder), stamp);
    EXPECT_FALSE(platform::SettledStamp(temp.Win("none\\")));
}

#ifdef _WIN32
TEST(KeepsFolderTimes, ALocalFolderDoesAndOneThatIsNotThereCannotTell) {
    TempFolder temp;
    temp.MakeFolder("d");
    EXPECT_TRUE(platform::KeepsFolderTimes(temp.Win("d\\")));
    EXPECT_FALSE(platform::KeepsFolderTimes(temp.Win("none\\")));
}

TEST(IsPlainFile, HiddenAndSystemFilesDoNotCount) {
    TempFolder temp;
    temp.Write("plain.exe", "");
    EXPECT_TRUE(platform::IsPlainFile(temp.Win("plain.exe")));
    // Each attribute is set alone, then cleared to NORMAL so the next round starts from a plain
    // file.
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
    // While the handle stays open, the replacement gives up and leaves the old bytes and no
    // temporary file.
    EXPECT_FALSE(platform::ReplaceFileWhole(temp.Win("wrax1.cfg"), "new", kCached))
        << "a reader that holds on stops the replacement";
    EXPECT_EQ(temp.Read("wrax1.cfg"), "old");
    EXPECT_EQ(temp.Listing(), std::vector<std::string>{"wrax1.cfg"});

    // A reader that lets go while the replacement is retrying does not stop it.
    std::thread letGo([reader] {
        // Closed after 30 ms, while the replacement is still retrying, so this second call
        // succeeds.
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
