/*
 * Checks AppState's default folders, exact lookup of games by id, and how SetGameFolder derives
 * each base folder by plain concatenation. It also checks EnsureTrailingBackslash and
 * IsInstalled's rule that a listed client program must exist as a plain file in the game's folder.
 * The tests that move the process into a temporary directory restore the old one right after the
 * calls under test. That restore comes before any expectation, so later tests run from the
 * directory they started in.
 */
#include "app_state.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>

#include "temp_folder.h"

namespace wrax {
namespace {

using testing::TempFolder;

TEST(AppState, StartsWithTheDefaults) {
    AppState state;
    EXPECT_EQ(state.NamePrefix, "");
    EXPECT_EQ(state.NameFormat, "ddmmmyy-hhnnss");
    EXPECT_EQ(state.Q2Folder, "C:\\Quake2\\");
    EXPECT_EQ(state.Q2Base, "C:\\Quake2\\baseq2\\");
    EXPECT_EQ(state.Q3Folder, "C:\\Quake3\\");
    EXPECT_EQ(state.Q3Base, "C:\\Quake3\\baseq3\\");
    EXPECT_EQ(state.CurrentGame, "");
    // Each game's entry names its own fields.
    const char* const folders[] = {"C:\\Quake2\\", "C:\\Quake3\\"};
    const char* const bases[] = {"C:\\Quake2\\baseq2\\", "C:\\Quake3\\baseq3\\"};
    for (size_t i = 0; i < kGames.size(); ++i) {
        // Each kGames entry holds pointers to AppState members, so state.*folder reads the field
        // that entry names. The arrays assume the order Quake 2, then Quake 3.
        EXPECT_EQ(state.*kGames[i].folder, folders[i]) << kGames[i].id;
        EXPECT_EQ(state.*kGames[i].base, bases[i]) << kGames[i].id;
    }
}

TEST(AppState, FindsGamesByTheirIds) {
    EXPECT_EQ(FindGame("Quake2"), &Quake2());
    EXPECT_EQ(FindGame("Quake3"), &Quake3());
    // The lookup is case-sensitive: "quake2" finds nothing.
    EXPECT_EQ(FindGame("quake2"), nullptr);
    EXPECT_EQ(FindGame(""), nullptr);
}

struct FolderCase {
    const char* folder;
    const char* base;
    const char* display;
};

TEST(AppState, BaseFolderAndDisplayFollowTheFolderVerbatim) {
    // No separator is added: "D:\\Games\\Q2" becomes "D:\\Games\\Q2baseq2\\". WithoutLastChar
    // drops whatever the last character is, giving "D:\\Games\\Q", and an empty folder stays
    // empty.
    const FolderCase cases[] = {
        {"D:\\Games\\Q2\\", "D:\\Games\\Q2\\baseq2\\", "D:\\Games\\Q2"},
        {"D:\\Games\\Q2", "D:\\Games\\Q2baseq2\\", "D:\\Games\\Q"},
        {"C:\\", "C:\\baseq2\\", "C:"},
        {"", "baseq2\\", ""},
    };
    for (const FolderCase& c : cases) {
        AppState state;
        SetGameFolder(state, Quake2(), c.folder);
        EXPECT_EQ(state.Q2Folder, c.folder);
        EXPECT_EQ(state.Q2Base, c.base);
        EXPECT_EQ(WithoutLastChar(state.Q2Folder), c.display);
        EXPECT_EQ(state.Q3Base, "C:\\Quake3\\baseq3\\") << "the other game is untouched";
    }
    AppState state;
    SetGameFolder(state, Quake3(), "E:\\");
    EXPECT_EQ(state.Q3Base, "E:\\baseq3\\");
}

TEST(AppState, EnsureTrailingBackslash) {
    EXPECT_EQ(EnsureTrailingBackslash("D:\\Games\\Quake2"), "D:\\Games\\Quake2\\");
    EXPECT_EQ(EnsureTrailingBackslash("E:\\"), "E:\\");
    // An empty path becomes a lone backslash.
    EXPECT_EQ(EnsureTrailingBackslash(""), "\\");
}

TEST(AppState, IsInstalledWhenAKnownExecutableIsAPlainFile) {
    TempFolder temp;
    AppState state;
    SetGameFolder(state, Quake2(), temp.Win("q2\\"));
    SetGameFolder(state, Quake3(), temp.Win("q3\\"));
    temp.MakeFolder("q2");
    temp.MakeFolder("q3");
    EXPECT_FALSE(IsInstalled(state, Quake2()));
    EXPECT_FALSE(IsInstalled(state, Quake3()));

    // A folder bearing the executable's name is not enough.
    temp.MakeFolder("q2/quake2.exe");  // a folder of that name does not count
    EXPECT_FALSE(IsInstalled(state, Quake2()));
    temp.Write("q3/quake2.exe", "");  // another game's executable does not count
    EXPECT_FALSE(IsInstalled(state, Quake3()));

    // Each program of every client, alone in a fresh folder, is enough to make its game count as
    // installed.
    for (const GameInfo* game : {&Quake2(), &Quake3()}) {
        for (const ClientInfo& client : game->clients) {
            for (const char* program : client.programs) {
                TempFolder single;
                AppState one;
                SetGameFolder(one, *game, single.Win());
                single.Write(program, "");
                EXPECT_TRUE(IsInstalled(one, *game)) << program;
            }
        }
    }
}

// A name in two rows would be looked for twice a pass, and one in both games would make one
// program count as both.
TEST(AppState, AProgramNameBelongsToOneClientOfOneGame) {
    std::set<std::string> seen;
    for (const GameInfo& game : kGames) {
        for (const ClientInfo& client : game.clients) {
            // Every client needs at least one program name to look for.
            EXPECT_NE(client.programs.size(), 0u) << client.name;
            for (const char* program : client.programs) {
                std::string folded = program;
                for (char& c : folded) {
                    // Names are folded to lower case, so names that differ only in case collide.
                    // The cast through unsigned char keeps tolower's argument in range.
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                EXPECT_TRUE(seen.insert(folded).second) << program;
            }
        }
    }
}

TEST(AppState, AnEmptyFolderMeansTheCurrentDirectory) {
    TempFolder temp;
    temp.Write("quake2.exe", "");
    std::filesystem::path before = std::filesystem::current_path();
    // With an empty game folder, the program names are looked up relative to the current
    // directory, so "quake2.exe" here is found and no Quake 3 program is.
    std::filesystem::current_path(temp.Native());
    AppState state;
    SetGameFolder(state, Quake2(), "");
    SetGameFolder(state, Quake3(), "");
    bool quake2 = IsInstalled(state, Quake2());
    bool quake3 = IsInstalled(state, Quake3());
    std::filesystem::current_path(before);
    EXPECT_TRUE(quake2);
    EXPECT_FALSE(quake3);
    EXPECT_EQ(state.Q2Base, "baseq2\\");
}

TEST(AppState, DefaultFoldersWithoutGamesAreNotInstalled) {
    // The default folders without their game programs. Off Windows, C:\Quake2\ is a path below
    // the current directory, where the folders are made; a Windows test machine has no games.
    TempFolder temp;
#ifndef _WIN32
    // Off Windows, "C:/Quake2" is a folder named "C:" below the temporary directory, matching the
    // default Windows path read as relative.
    temp.MakeFolder("C:/Quake2/baseq2");
    temp.MakeFolder("C:/Quake3/quake3.exe");  // a folder of that name does not count
#endif
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(temp.Native());
    AppState state;
    bool quake2 = IsInstalled(state, Quake2());
    bool quake3 = IsInstalled(state, Quake3());
    std::filesystem::current_path(before);
    EXPECT_EQ(state.Q2Folder, "C:\\Quake2\\");
    EXPECT_EQ(state.Q3Folder, "C:\\Quake3\\");
    EXPECT_FALSE(quake2);
    EXPECT_FALSE(quake3);
}

}  // namespace
}  // namespace wrax
