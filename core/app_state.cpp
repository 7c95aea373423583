#include "app_state.h"

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

namespace {

// What the original Quake 3 keeps of a demo's name, as ioquake3 does after it:
// id-Software/Quake-III-Arena code/client/cl_main.c CL_Record_f keeps MAX_QPATH - 1 bytes.
constexpr size_t kQuake3NameBytes = 63;

}  // namespace

constexpr std::array<GameInfo, kGameCount> kGames = {{
    {.id = "Quake2",
     .folder = &AppState::Q2Folder,
     .base = &AppState::Q2Base,
     .baseFolder = "baseq2",
     .defaultFolder = "C:\\Quake2\\",
     .settingsKey = "Q2Folder",
     .displayName = "Quake 2",
     .scripts = {{
         {{"record ", true}, {"echo"}, {"echo"}, {"echo [RECORDING]"}, {"echo"}},
         {{"stop"}, {"echo"}, {"echo"}, {"echo \"[NOT RECORDING]\""}, {"echo"}},
         {{"play world/klaxon2"}, {"echo"}, {"echo"}, {"echo \"[WRAX IS NOT RUNNING]\""}, {"echo"}},
     }},
     // Every client records with "record" into demos\ of its game folder (client/cl_main.c);
     // Q2PRO compresses with -z (src/client/demo.c).
     .demoExtensions = {".dm2", ".dm2.gz"},
     // Steam's Quake II: the classic game in the root of its folder.
     .steamAppId = "2320",
     // GOG's classic Quake II (the key Paril/q2pro's src/windows/system.c reads), then the App
     // Paths entry of the retail CD installer (read by some Quake 3 engines' Sys_Q2_Path).
     .installKeys =
         {{platform::RegistryRoot::LocalMachine, "SOFTWARE\\GOG.com\\Games\\1441704824", "path"},
          {platform::RegistryRoot::LocalMachine,
           "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quake2_exe", "Path"}},
     .storeFolders = {},
     // Every client puts the mod the player runs (game) at the head of the search path, before
     // baseq2: id's qcommon/files.c FS_SetGamedir, which r1q2 and KMQuake2 keep, Yamagi's
     // FS_BuildGameSpecificSearchPath, Q2PRO's setup_game_paths.
     .clients =
         {
             {
                 .name = "quake2.exe",
                 .programs = {"quake2.exe"},
                 // id-Software/Quake-2 client/cl_main.c CL_Record_f: Com_sprintf of
                 // "%s/demos/%s.dm2" with FS_Gamedir() into name[MAX_OSPATH], 128 bytes
                 // (game/q_shared.h), then fopen; qcommon/files.c FS_InitFilesystem: basedir is
                 // ".", and FS_SetGamedir makes the game dir "<basedir>/<mod>".
                 .recordPathBytes = 128,
                 // qcommon/files.c FS_CreatePath makes a folder at every '/'.
                 .separators = "/",
                 // Built in 1997 without a manifest, so Windows virtualises it.
                 .readsVirtualStore = true,
             },
             {
                 .name = "Yamagi Quake II",
                 // yquake2/yquake2 Makefile and CMakeLists.txt: yquake2.exe, and a wrapper named as
                 // the original's program, counted there.
                 .programs = {"yquake2.exe"},
                 // Documents (src/backends/windows/system.c Sys_GetHomeDir), searched first unless
                 // portable (src/common/filesystem.c FS_BuildRawPath adds it last,
                 // FS_AddDirToSearchPath puts each at the head).
                 .homeFolder = KnownSubfolder{platform::KnownFolder::Documents, "YamagiQ2"},
                 // src/common/shared/shared.c Q_fopen converts the path from UTF-8.
                 .highBytes = HighBytes::ReadAsUtf8,
                 // src/common/filesystem.c FS_CreatePath refuses "..".
                 .refusedRuns = {".."},
                 .separators = "/",
             },
             {
                 .name = "Q2PRO",
                 // skullernet/q2pro .ci/nightly.sh.
                 .programs = {"q2pro.exe", "q2pro64.exe"},
                 // Everything in the game folder: src/common/files.c setup_base_paths sets no
                 // homedir unless the player does.
                 // src/common/files.c easy_open_write: FS_CleanupPath replaces what is not
                 // printable ASCII.
                 .highBytes = HighBytes::Replaced,
                 // FS_NormalizePathBuffer splits at '/' and '\' and drops a name "." or ".." (here
                 // any name that starts with two dots, or is one).
                 .refusedRuns = {"/.."},
                 .separators = "/\\",
                 // src/common/cmd.c Cmd_ParseOptions takes "-..." for an option.
                 .optionMarks = "-",
                 // COM_CompareExtension adds no ".dm2" to a name that ends in it.
                 .keptExtensions = {".dm2"},
                 // Declares asInvoker (src/windows/res/q2pro.exe.manifest), as Yamagi's and
                 // KMQuake2's toolchains do for theirs: none of them reads the VirtualStore.
             },
             {
                 .name = "KMQuake2",
                 // Knightmare's project files (m-x-d/KMQuake2
                 // projects/VS2017/kmquake2/kmquake2.vcxproj): 32-bit only.
                 .programs = {"kmquake2.exe"},
                 // Saved Games (NT6_SAVEDIR of its Windows system code), put at the head of the
                 // path by qcommon/files.c FS_AddSaveGameDirectory.
                 .homeFolder = KnownSubfolder{platform::KnownFolder::SavedGames, "KMQuake2"},
                 // client/cl_main.c CL_Record_f opens with fopen; qcommon/files.c FS_CreatePath
                 // refuses these.
                 .refusedRuns = {"..", "::", "\\\\", "//"},
                 .separators = "/\\",
             },
             {
                 .name = "r1q2",
                 // tastyspleen/r1q2-archive quake2.dsp: 32-bit only. Everything in the game folder.
                 .programs = {"r1q2.exe"},
                 // Its default fs_cache 7 keeps each loose file's path and length, and FS_LoadFile
                 // reads that many bytes (qcommon/files.c FS_FOpenFile, FS_LoadFile).
                 .cachesScriptLength = true,
                 // client/cl_main.c CL_Record_f refuses these in the argument.
                 .refusedRuns = {".."},
                 .separators = "/\\",
                 // Built by its quake2.dsp (Visual C++ 6), which embeds no manifest: virtualised.
                 .readsVirtualStore = true,
             },
         },
     .savedConfig = nullptr,
     .unfinishedEnding = nullptr},
    {.id = "Quake3",
     .folder = &AppState::Q3Folder,
     .base = &AppState::Q3Base,
     .baseFolder = "baseq3",
     .defaultFolder = "C:\\Quake3\\",
     .settingsKey = "Q3Folder",
     .displayName = "Quake 3",
     .scripts = {{
         {{"set g_syncronousClients 1"},
          {"record ", true},
          {"set g_syncronousClients 0"},
          {"echo"},
          {"echo [RECORDING]"},
          {"echo"}},
         {{"stoprecord"},
          {"set g_syncronousClients 0"},
          {"echo"},
          {"echo \"[NOT RECORDING]\""},
          {"echo"}},
         {{"play sound/world/klaxon2"}, {"echo"}, {"echo \"[WRAX IS NOT RUNNING]\""}, {"echo"}},
     }},
     // CNQ3 writes .dm_68 (code/client/cl_main.cpp); Quake3e's unfinished ending is below.
     .demoExtensions = {".dm_#"},
     // The app and GOG game that ioquake3's Sys_SteamPath and Sys_GogPath look for
     // (code/sys/sys_win32.c), then the retail CD installer's key (read by Quake 3 tools and
     // engines alike, INSTALLPATH).
     .steamAppId = "2200",
     .installKeys =
         {{platform::RegistryRoot::LocalMachine, "SOFTWARE\\GOG.com\\Games\\1441704920", "path"},
          {platform::RegistryRoot::LocalMachine, "SOFTWARE\\Id\\Quake III Arena", "INSTALLPATH"}},
     // The Microsoft Store's, where ioquake3 looks (code/sys/sys_win32.c
     // Sys_MicrosoftStorePath): the 64-bit Program Files folder.
     .storeFolders = {{platform::KnownFolder::ProgramFiles, "ModifiableWindowsApps\\Quake 3\\EN"}},
     // Every client adds the mod the player runs (fs_game) after baseq3, so it is searched first:
     // FS_Startup of id's code/qcommon/files.c, which CNQ3 keeps, of ioquake3's and of Quake3e's.
     // Their path buffers hold 256 bytes: a name that fits in 63 fits wherever Windows can record.
     .clients =
         {
             {
                 .name = "quake3.exe",
                 .programs = {"quake3.exe"},
                 .maxNameBytes = kQuake3NameBytes,
                 // code/qcommon/files.c FS_CreatePath refuses ".." and "::" and makes a folder at
                 // every separator, after FS_ReplaceSeparators.
                 .refusedRuns = {"..", "::"},
                 .separators = "/\\",
                 // Built in 1999 without a manifest, so Windows virtualises it.
                 .readsVirtualStore = true,
             },
             {
                 .name = "ioquake3",
                 // ioquake/ioq3 cmake/identity.cmake: ioquake3.exe; its Makefile before CMake:
                 // ioquake3.x86.exe, ioquake3.x86_64.exe.
                 .programs = {"ioquake3.exe", "ioquake3.x86.exe", "ioquake3.x86_64.exe"},
                 // %APPDATA%\Quake3 (code/sys/sys_win32.c Sys_DefaultHomePath), searched before
                 // fs_basepath (code/qcommon/files.c FS_InitPathVars, FS_AddGameDirectories).
                 .homeFolder = KnownSubfolder{platform::KnownFolder::RoamingAppData, "Quake3"},
                 // The original's code/client/cl_main.c CL_Record_f and code/qcommon/files.c
                 // FS_CreatePath, unchanged; code/sys/sys_win32.c Sys_FOpen calls fopen.
                 .maxNameBytes = kQuake3NameBytes,
                 .refusedRuns = {"..", "::"},
                 .separators = "/\\",
                 // Declares asInvoker (code/sys/win_manifest.xml), as Quake3e and oDFe
                 // (code/win32/q3.manifest) and CNQ3 (shubin/cnqc code/win32/client.manifest) do:
                 // none of them reads the VirtualStore.
             },
             {
                 .name = "Quake3e",
                 // ec-/Quake3e Makefile and .github/workflows/build.yml, the Vulkan builds too.
                 .programs = {"quake3e.exe", "quake3e.x64.exe", "quake3e-vulkan.exe",
                              "quake3e-vulkan.x64.exe"},
                 // Everything in the game folder: built without USE_PROFILES, code/qcommon/files.c
                 // FS_Startup takes fs_basepath for fs_homepath. code/win32/win_main.c Sys_FOpen
                 // calls fopen.
                 // code/qcommon/files.c FS_CheckDirTraversal refuses these, FS_CreatePath splits at
                 // separators.
                 .refusedRuns = {"../", "..\\", "::"},
                 .separators = "/\\",
                 // code/client/cl_main.c CL_Record_f drops a ".dm_68" or ".dm_71" ending.
                 .keptExtensions = {".dm_68", ".dm_71"},
             },
             {
                 .name = "CNQ3",
                 // myT/cnq3 makefiles/premake5.lua (read in its fork shubin/cnqc). Everything in
                 // the game folder.
                 .programs = {"cnq3-x86.exe", "cnq3-x64.exe"},
                 // shubin/cnqc code/client/cl_main.cpp CL_Record_f; code/qcommon/files.cpp
                 // FS_CreatePath refuses ".." and "::" and splits at separators; fopen.
                 .refusedRuns = {"..", "::"},
                 .separators = "/\\",
             },
             {
                 .name = "oDFe",
                 // JBustos22/oDFe Makefile (CNAME, ARCHEXT) and .github/workflows/build.yml, the
                 // Vulkan builds too.
                 .programs = {"oDFe.exe", "oDFe.x64.exe", "oDFe.arm64.exe", "oDFe.vk.exe",
                              "oDFe.vk.x64.exe", "oDFe.vk.arm64.exe"},
                 // Quake3e's code/client/cl_main.c CL_Record_f and code/qcommon/files.c
                 // FS_CheckDirTraversal, unchanged.
                 .refusedRuns = {"../", "..\\", "::"},
                 .separators = "/\\",
                 .keptExtensions = {".dm_68", ".dm_71"},
             },
         },
     // Every client saves its archived settings, cl_autoRecordDemo among them in ioquake3,
     // Quake3e and oDFe, as "seta <name> \"<value>\"" into this file of the game dir it runs:
     // in fs_homepath, which is %APPDATA%\Quake3 for ioquake3 and the game folder for the others
     // (Com_WriteConfiguration and Com_WriteConfigToFile in code/qcommon/common.c, Q3CONFIG_CFG
     // in code/qcommon/qcommon.h, Cvar_WriteVariables in code/qcommon/cvar.c).
     .savedConfig = "q3config.cfg",
     // Quake3e and oDFe record into "<name>.tmp" and rename it to "<name>.dm_<protocol>" at
     // stoprecord, replacing a demo of that name (code/client/cl_main.c CL_Record_f,
     // CL_StopRecord_f); a crash leaves the .tmp.
     .unfinishedEnding = ".tmp"},
}};

AppState::AppState() {
    for (const GameInfo& game : kGames) {
        SetGameFolder(*this, game, game.defaultFolder);
    }
}

const GameInfo& Quake2() {
    return kGames[0];
}
const GameInfo& Quake3() {
    return kGames[1];
}

size_t IndexOf(const GameInfo& game) {
    return static_cast<size_t>(&game - kGames.data());
}

const GameInfo* FindGame(std::string_view id) {
    for (const GameInfo& game : kGames) {
        if (id == game.id) {
            return &game;
        }
    }
    return nullptr;
}

void SetGameFolder(AppState& state, const GameInfo& game, std::string folder) {
    state.*game.base = GameDirPath(folder, game.baseFolder);
    state.*game.folder = std::move(folder);
}

std::string WithoutLastChar(const std::string& text) {
    return text.substr(0, LastCharStart(text));
}

std::string GameDirPath(const std::string& root, std::string_view gameDir) {
    std::string path = root;
    path += gameDir;
    path += '\\';
    return path;
}

std::string DemosPath(const std::string& gameDir) {
    return GameDirPath(gameDir, kDemoFolderName);
}

std::string EnsureTrailingBackslash(std::string path) {
    if (!EndsWithBackslash(path)) {
        path += '\\';
    }
    return path;
}

const char* InstalledProgram(const std::string& folder, const GameInfo& game, const char* first) {
    if (first != nullptr && platform::IsPlainFile(folder + first)) {
        return first;
    }
    for (const ClientInfo& client : game.clients) {
        for (const char* program : client.programs) {
            if (program != first && platform::IsPlainFile(folder + program)) {
                return program;
            }
        }
    }
    return nullptr;
}

bool IsInstalled(const AppState& state, const GameInfo& game) {
    return InstalledProgram(state.*game.folder, game) != nullptr;
}

bool CachesScriptLength(const GameInfo& game) {
    for (const ClientInfo& client : game.clients) {
        if (client.cachesScriptLength) {
            return true;
        }
    }
    return false;
}

}  // namespace wrax
