#include "store_folders.h"

#include <gtest/gtest.h>

#include "installed_games.h"
#include "temp_folder.h"

#ifndef _WIN32
#include <algorithm>

#include "platform_testing.h"
#endif

namespace wrax {
namespace {

using testing::TempFolder;
using Folders = std::vector<std::string>;

TEST(SteamFiles, LibrariesOfEitherLayout) {
    struct Case {
        const char* name;
        const char* vdf;
        Folders libraries;
    };
    const Case cases[] = {
        {"today's layout",
         "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"C:\\\\Program Files "
         "(x86)\\\\Steam\"\n"
         "\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"2200\"\t\t\"1234\"\n\t\t}\n\t}\n"
         "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"D:\\\\SteamLibrary\"\n\t}\n}\n",
         {"C:\\Program Files (x86)\\Steam", "D:\\SteamLibrary"}},
        {"the old layout",
         "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n"
         "\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"D:\\\\SteamLibrary\"\n"
         "\t\"2\"\t\t\"E:\\\\Games\"\n}\n",
         {"D:\\SteamLibrary", "E:\\Games"}},
        {"comments, bare words and conditions",
         "// written by hand\nlibraryfolders { 0 { path \"F:\\\\S\" [$WIN32] } }",
         {"F:\\S"}},
        {"escaped quotes",
         "\"a\" { \"0\" { \"path\" \"G:\\\\say \\\"hi\\\"\" } }",
         {"G:\\say \"hi\""}},
        {"no libraries", "\"libraryfolders\" { }", {}},
        {"empty", "", {}},
        {"an unterminated string", "\"libraryfolders\" { \"0\" { \"path\" \"C:\\\\St", {}},
        {"an unclosed block", "\"libraryfolders\" { \"0\" { \"path\" \"C:\\\\Steam\" }", {}},
        {"a stray closing brace", "\"libraryfolders\" { \"1\" \"D:\\\\L\" } }", {}},
        {"a block without a key", "{ \"1\" \"D:\\\\L\" }", {}},
        {"a key without a value", "\"libraryfolders\" { \"1\" }", {}},
        {"an unclosed condition", "\"libraryfolders\" { \"1\" \"D:\\\\L\" [$WIN32 }", {}},
        {"nesting deeper than Steam's",
         "a { b { c { d { e { f { g { h { i { \"path\" \"x\" } } } } } } } } }",
         {}},
        {"binary noise", "\x01\xff{{\"\x7f", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SteamLibraries(c.vdf), c.libraries) << c.name;
    }
}

TEST(SteamFiles, InstallDirOfAManifest) {
    struct Case {
        const char* name;
        const char* acf;
        const char* installDir;
    };
    const Case cases[] = {
        {"a manifest",
         "\"AppState\"\n{\n\t\"appid\"\t\t\"2200\"\n\t\"name\"\t\t\"Quake III Arena\"\n"
         "\t\"installdir\"\t\t\"Quake 3 Arena\"\n\t\"InstalledDepots\"\n\t{\n\t\t\"2201\"\n\t\t{\n"
         "\t\t\t\"manifest\"\t\t\"1\"\n\t\t}\n\t}\n}\n",
         "Quake 3 Arena"},
        {"another case", "\"AppState\" { \"InstallDir\" \"Quake 2\" }", "Quake 2"},
        {"one nested deeper", "\"AppState\" { \"x\" { \"installdir\" \"Elsewhere\" } }", ""},
        {"none", "\"AppState\" { \"appid\" \"2200\" }", ""},
        {"a damaged one", "\"AppState\" { \"installdir\" \"Quake 3 Arena\"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SteamInstallDir(c.acf), c.installDir) << c.name;
    }
}

#ifndef _WIN32

using platform::RegistryRoot;
using platform::testing::SetRegistryText;

const char* const kSteamKey = "Software\\Valve\\Steam";
const char* const kGogQuake2 = "SOFTWARE\\GOG.com\\Games\\1441704824";
const char* const kRetailQuake3 = "SOFTWARE\\Id\\Quake III Arena";

std::string Manifest(const char* installDir) {
    return std::string("\"AppState\"\n{\n\t\"installdir\"\t\t\"") + installDir + "\"\n}\n";
}

// A Steam with its own library and a second one, a GOG folder and a retail folder, all empty
// until a test fills them; the registry values are removed afterwards.
class StoreLookup : public ::testing::Test {
  protected:
    StoreLookup() {
        for (const char* folder : {"Steam/steamapps/common", "Lib2/steamapps/common", "GOG",
                                   "Retail", "Quake2", "Quake3"}) {
            temp.MakeFolder(folder);
        }
        SetGameFolder(state, Quake2(), temp.Win("Quake2\\"));
        SetGameFolder(state, Quake3(), temp.Win("Quake3\\"));
    }
    ~StoreLookup() override {
        SetRegistryText(RegistryRoot::CurrentUser, kSteamKey, "SteamPath", "");
        SetRegistryText(RegistryRoot::LocalMachine, kGogQuake2, "path", "");
        SetRegistryText(RegistryRoot::LocalMachine, kRetailQuake3, "INSTALLPATH", "");
    }

    // Steam writes its path with forward slashes.
    void InstallSteam() const {
        std::string steam = temp.Win("Steam");
        std::replace(steam.begin(), steam.end(), '\\', '/');
        SetRegistryText(RegistryRoot::CurrentUser, kSteamKey, "SteamPath", steam);
        std::string lib2 = temp.Win("Lib2");
        std::string escaped;
        for (char c : lib2) {
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        }
        temp.Write(
            "Steam/steamapps/libraryfolders.vdf",
            "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + escaped + "\"\n\t}\n}\n");
    }

    // An empty game program, and the folders it is in.
    void Program(const std::string& relative) const {
        temp.MakeFolder(relative.substr(0, relative.rfind('/')));
        temp.Write(relative, "");
    }

    TempFolder temp;
    AppState state;
};

TEST_F(StoreLookup, FindsEachGameWhereAStoreOrInstallerPutIt) {
    InstallSteam();
    // Quake 3 in the second library; Steam's Quake II holds only the re-release in its
    // subfolder, so GOG's copy wins.
    temp.Write("Lib2/steamapps/appmanifest_2200.acf", Manifest("Quake 3 Arena"));
    Program("Lib2/steamapps/common/Quake 3 Arena/quake3.exe");
    temp.Write("Steam/steamapps/appmanifest_2320.acf", Manifest("Quake 2"));
    Program("Steam/steamapps/common/Quake 2/rerelease/quake2ex_steam.exe");
    SetRegistryText(RegistryRoot::LocalMachine, kGogQuake2, "path", temp.Win("GOG"));
    Program("GOG/quake2.exe");

    FindStoreInstalls(state);

    EXPECT_EQ(state.Q2Folder, temp.Win("GOG\\"));
    EXPECT_EQ(state.Q2Base, temp.Win("GOG\\baseq2\\"));
    EXPECT_EQ(state.Q3Folder, temp.Win("Lib2\\steamapps\\common\\Quake 3 Arena\\"));
}

TEST_F(StoreLookup, SteamComesFirstAndTheManifestNamesTheFolder) {
    InstallSteam();
    temp.Write("Steam/steamapps/appmanifest_2200.acf", Manifest("Q3 Renamed"));
    Program("Steam/steamapps/common/Q3 Renamed/quake3e.x64.exe");
    Program("Steam/steamapps/common/Quake 3 Arena/quake3.exe");
    SetRegistryText(RegistryRoot::LocalMachine, kRetailQuake3, "INSTALLPATH", temp.Win("Retail"));
    Program("Retail/quake3.exe");

    EXPECT_EQ(StoreFolders(Quake3()),
              (Folders{temp.Win("Steam\\steamapps\\common\\Q3 Renamed\\"), temp.Win("Retail\\")}));
    FindStoreInstalls(state);
    EXPECT_EQ(state.Q3Folder, temp.Win("Steam\\steamapps\\common\\Q3 Renamed\\"));
}

TEST_F(StoreLookup, AGameInItsFolderStaysAndNothingFoundChangesNothing) {
    Program("Quake3/cnq3-x64.exe");
    SetRegistryText(RegistryRoot::LocalMachine, kRetailQuake3, "INSTALLPATH", temp.Win("Retail"));
    Program("Retail/quake3.exe");
    // GOG's entry names a folder without a game program.
    SetRegistryText(RegistryRoot::LocalMachine, kGogQuake2, "path", temp.Win("GOG"));

    AppState before = state;
    FindStoreInstalls(state);

    EXPECT_EQ(state.Q2Folder, before.Q2Folder);
    EXPECT_EQ(state.Q3Folder, before.Q3Folder);
}

// Where ioquake3's Sys_MicrosoftStorePath looks, below the 64-bit Program Files; tried after
// the registry values.
TEST_F(StoreLookup, TheMicrosoftStoresQuakeThreeComesAfterTheInstallers) {
    temp.MakeFolder("Program Files");
    testing::KnownFolderOverride programFiles(platform::KnownFolder::ProgramFiles,
                                              temp.Win("Program Files\\"));
    Program("Program Files/ModifiableWindowsApps/Quake 3/EN/quake3.exe");
    const std::string store = temp.Win("Program Files\\ModifiableWindowsApps\\Quake 3\\EN\\");
    SetRegistryText(RegistryRoot::LocalMachine, kRetailQuake3, "INSTALLPATH", temp.Win("Retail"));

    EXPECT_EQ(StoreFolders(Quake3()), (Folders{temp.Win("Retail\\"), store}));
    EXPECT_EQ(StoreFolders(Quake2()), Folders{});
    FindStoreInstalls(state);
    EXPECT_EQ(state.Q3Folder, store);

    // A retail copy that holds a game program wins.
    Program("Retail/quake3.exe");
    SetGameFolder(state, Quake3(), temp.Win("Quake3\\"));
    FindStoreInstalls(state);
    EXPECT_EQ(state.Q3Folder, temp.Win("Retail\\"));
}

TEST_F(StoreLookup, ADamagedLibraryListStillLeavesSteamsOwnLibrary) {
    InstallSteam();
    temp.Write("Steam/steamapps/libraryfolders.vdf", "\"libraryfolders\" { \"0\" { \"path\"");
    temp.Write("Steam/steamapps/appmanifest_2320.acf", Manifest("Quake 2"));
    Program("Steam/steamapps/common/Quake 2/quake2.exe");
    temp.Write("Lib2/steamapps/appmanifest_2200.acf", Manifest("Quake 3 Arena"));
    Program("Lib2/steamapps/common/Quake 3 Arena/quake3.exe");

    FindStoreInstalls(state);

    EXPECT_EQ(state.Q2Folder, temp.Win("Steam\\steamapps\\common\\Quake 2\\"));
    EXPECT_EQ(state.Q3Folder, temp.Win("Quake3\\"));
}

#endif

}  // namespace
}  // namespace wrax
