#include "folder_cache.h"

#include <gtest/gtest.h>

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
        EXPECT_TRUE(cache.FilesOnDisk(demos).entries.empty()) << "not asked while the watch is silent";

        cache.Forget(*c.told == '\0' ? game : game + c.told + "\\");
        cache.BeginLook();
        ASSERT_EQ(cache.FilesOnDisk(demos).entries.size(), 1u);
        EXPECT_EQ(cache.FilesOnDisk(demos).entries[0].name, "duel.dm_68");
    }
}

}  // namespace
}  // namespace wrax
