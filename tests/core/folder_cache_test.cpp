#include "folder_cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_state.h"
#include "platform.h"
#include "temp_folder.h"

namespace wrax {
namespace {

// A folder whose names a live watch covers is not asked again until the watch tells of a change
// at or below it, however the folder's name is spelt: Windows compares paths without case, in
// every letter of the code page.
TEST(FolderCache, AWatchedFolderIsReadAgainWhenToldOfAChangeAtOrAboveIt) {
    struct Case {
        const char* mod;   // in code page 1252
        const char* told;  // below the game folder, empty for the game folder itself
    };
    const Case cases[] = {
        {"Mod\xE9", "Mod\xE9\\demos"},
        {"Mod\xE9", ""},
        {"cpma", "CPMA\\DEMOS"},
#ifdef _WIN32
        // The stand-in folds ASCII letters only.
        {"Mod\xE9", "MOD\xC9\\DEMOS"},
        {"Mod\xE9", "MOD\xC9"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told);
        testing::TempFolder temp;
        const std::string game = temp.Win("Quake3\\");
        const std::string demos = DemosPath(GameDirPath(game, c.mod));
        ASSERT_TRUE(platform::MakeFolder(WithoutLastChar(game)));
        ASSERT_TRUE(platform::MakeFolder(WithoutLastChar(GameDirPath(game, c.mod))));
        ASSERT_TRUE(platform::MakeFolder(WithoutLastChar(demos)));
        FolderCache cache;
        EXPECT_TRUE(cache.FilesOnDisk(demos).entries.empty());
        // Armed, then checked once more: from then on the watch tells of every change.
        cache.SetWatches({{demos, Entries::Files, false}});
        cache.BeginLook();
        cache.FilesOnDisk(demos);
        ASSERT_TRUE(
            platform::ReplaceFileWhole(demos + "duel.dm_68", "demo", platform::Durability::Cached));
        cache.BeginLook();
        EXPECT_TRUE(cache.FilesOnDisk(demos).entries.empty())
            << "not asked while the watch is silent";

        cache.Forget(*c.told == '\0' ? game : game + c.told + "\\");
        cache.BeginLook();
        ASSERT_EQ(cache.FilesOnDisk(demos).entries.size(), 1u);
        EXPECT_EQ(cache.FilesOnDisk(demos).entries[0].name, "duel.dm_68");
    }
}

// A watch vouches only for what came after it was armed: a name that came between the last
// reading and the arming, or while a broken watch was armed again, is found by reading again.
TEST(FolderCache, AWatchVouchesOnlyForWhatCameAfterItWasArmed) {
    struct Case {
        const char* name;
        bool coveredBefore;  // a watch had covered the listing before the name came
        bool continued;      // the notification armed after the name came is the old one
        bool found;
    };
    const Case cases[] = {
        {"a name came before the first watch was armed", false, false, true},
        {"a name came while a broken watch was armed again", true, false, true},
        {"a watch armed all along saw every name", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        temp.MakeFolder("demos");
        const std::string demos = temp.Win("demos\\");
        FolderCache cache;
        cache.FilesOnDisk(demos);
        if (c.coveredBefore) {
            cache.SetWatches({{demos, Entries::Files, false}});
            cache.BeginLook();
            cache.FilesOnDisk(demos);
        }
        temp.Write("demos/duel.dm_68", "demo");
        cache.SetWatches({{demos, Entries::Files, c.continued}});
        cache.BeginLook();
        EXPECT_EQ(cache.FilesOnDisk(demos).entries.size(), c.found ? 1u : 0u);
    }
}

// A folder's identity, not its path, says whether what is kept of it holds: another folder
// renamed into its place is read afresh, whatever its watch and its time say.
TEST(FolderCache, AnotherFolderUnderTheSamePathIsReadAfresh) {
    testing::TempFolder temp;
    temp.MakeFolder("Quake3/baseq3/demos");
    const std::string root = temp.Win("Quake3\\");
    const std::string demos = temp.Win("Quake3\\baseq3\\demos\\");
    // Both folders carry the same time of change, as a copy restored from a backup may.
    temp.SetChangedLongAgo("Quake3/baseq3/demos");
    FolderCache cache;
    EXPECT_FALSE(cache.SameFolder(root)) << "first seen";
    cache.FilesOnDisk(demos);
    cache.SetWatches({{demos, Entries::Files, false}});
    cache.BeginLook();
    EXPECT_TRUE(cache.SameFolder(root));
    cache.FilesOnDisk(demos);
    temp.MakeFolder("New/baseq3/demos");
    temp.Write("New/baseq3/demos/duel.dm_68", "demo");
    std::filesystem::rename(temp.Native("Quake3"), temp.Native("Old"));
    std::filesystem::rename(temp.Native("New"), temp.Native("Quake3"));
    temp.SetChangedLongAgo("Quake3/baseq3/demos");
    cache.SetWatches({{demos, Entries::Files, true}});
    cache.BeginLook();
    EXPECT_FALSE(cache.SameFolder(root));
    EXPECT_EQ(cache.FilesOnDisk(demos).entries.size(), 1u);
}

}  // namespace
}  // namespace wrax
