#include "app_state.h"

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

const std::array<GameInfo, kGameCount> kGames = {{
    {"Quake2",
     &AppState::Q2Folder,
     &AppState::Q2Base,
     // yquake2/yquake2 Makefile and CMakeLists.txt: yquake2.exe, and quake2.exe as its wrapper;
     // skullernet/q2pro .ci/nightly.sh: q2pro.exe, q2pro64.exe; Knightmare's KMQuake2 project
     // files (m-x-d/KMQuake2 projects/VS2017/kmquake2/kmquake2.vcxproj): kmquake2.exe, 32-bit
     // only; tastyspleen/r1q2-archive quake2.dsp: r1q2.exe, 32-bit only.
     {"quake2.exe", "yquake2.exe", "q2pro.exe", "q2pro64.exe", "kmquake2.exe", "r1q2.exe"},
     "baseq2\\",
     "C:\\Quake2\\",
     "Q2Folder",
     "Quake 2",
     {{
         {{"record ", true}, {"echo"}, {"echo"}, {"echo [RECORDING]"}, {"echo"}},
         {{"stop"}, {"echo"}, {"echo"}, {"echo \"[NOT RECORDING]\""}, {"echo"}},
         {{"play world/klaxon2"}, {"echo"}, {"echo"}, {"echo \"[WRAX IS NOT RUNNING]\""}, {"echo"}},
     }},
     // Every client records with "record" into demos\ of its game folder (client/cl_main.c);
     // Q2PRO compresses with -z (src/client/demo.c).
     {".dm2", ".dm2.gz"},
     // Yamagi: Documents (src/backends/windows/system.c Sys_GetHomeDir), searched first unless
     // portable (src/common/filesystem.c FS_BuildRawPath adds it last, FS_AddDirToSearchPath puts
     // each at the head); KMQuake2: Saved Games (NT6_SAVEDIR of its Windows system code), put at
     // the head of the path by qcommon/files.c FS_AddSaveGameDirectory. Q2PRO (src/common/files.c
     // setup_base_paths: no homedir unless set) and r1q2 keep everything in the game folder.
     // Every client puts the mod the player runs (game) at the head of the path, before baseq2:
     // id's qcommon/files.c FS_SetGamedir, which r1q2 and KMQuake2 keep, Yamagi's
     // FS_BuildGameSpecificSearchPath, Q2PRO's setup_game_paths.
     {{platform::KnownFolder::Documents, "YamagiQ2\\", "Yamagi Quake II"},
      {platform::KnownFolder::SavedGames, "KMQuake2\\", "KMQuake2"}},
     // Steam's Quake II: the classic game in the root of its folder.
     "2320",
     // GOG's classic Quake II (the key Paril/q2pro's src/windows/system.c reads), then the App
     // Paths entry of the retail CD installer (read by some Quake 3 engines' Sys_Q2_Path).
     {{platform::RegistryRoot::LocalMachine, "SOFTWARE\\GOG.com\\Games\\1441704824", "path"},
      {platform::RegistryRoot::LocalMachine,
       "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Quake2_exe", "Path"}},
     {},
     // quake2.exe's MAX_OSPATH.
     128,
     {
         // id-Software/Quake-2 client/cl_main.c CL_Record_f: "<game dir>/demos/<name>.dm2",
         // opened with fopen; qcommon/files.c FS_CreatePath makes a folder at every '/'.
         // Built in 1997 without a manifest, so Windows virtualises it.
         {"quake2.exe", 0, ClientRules::HighBytes::AsTheyStand, {}, "/", "", {}, true},
         // yquake2/yquake2 src/common/filesystem.c FS_CreatePath refuses "..";
         // src/common/shared/shared.c Q_fopen converts the path from UTF-8.
         {"Yamagi Quake II", 0, ClientRules::HighBytes::ReadAsUtf8, {".."}, "/", "", {}},
         // Declares asInvoker (skullernet/q2pro src/windows/res/q2pro.exe.manifest),
         // as Yamagi's and KMQuake2's toolchains do for theirs.
         // skullernet/q2pro src/common/cmd.c Cmd_ParseOptions takes "-..." for an option;
         // src/common/files.c easy_open_write: FS_NormalizePathBuffer splits at '/' and '\'
         // and drops a name "." or ".." (here any name that starts with two dots, or is one),
         // FS_CleanupPath replaces what is not printable ASCII, and COM_CompareExtension adds no
         // ".dm2" to a name that ends in it.
         {"Q2PRO", 0, ClientRules::HighBytes::Replaced, {"/.."}, "/\\", "-", {".dm2"}},
         // m-x-d/KMQuake2 client/cl_main.c CL_Record_f opens with fopen; qcommon/files.c
         // FS_CreatePath refuses these.
         {"KMQuake2",
          0,
          ClientRules::HighBytes::AsTheyStand,
          {"..", "::", "\\\\", "//"},
          "/\\",
          "",
          {}},
         // tastyspleen/r1q2-archive client/cl_main.c CL_Record_f refuses these in the argument.
         // Built by its quake2.dsp (Visual C++ 6), which embeds no manifest: virtualised.
         {"r1q2", 0, ClientRules::HighBytes::AsTheyStand, {".."}, "/\\", "", {}, true},
     },
     // r1q2's default fs_cache 7 keeps each loose file's path and length, and FS_LoadFile reads
     // that many bytes (tastyspleen/r1q2-archive qcommon/files.c FS_FOpenFile, FS_LoadFile).
     true,
     nullptr,
     nullptr},
    {"Quake3",
     &AppState::Q3Folder,
     &AppState::Q3Base,
     // ioquake/ioq3 cmake/identity.cmake: ioquake3.exe; its Makefile before CMake:
     // ioquake3.x86.exe, ioquake3.x86_64.exe. ec-/Quake3e Makefile and
     // .github/workflows/build.yml: quake3e.exe, quake3e.x64.exe and the Vulkan builds
     // quake3e-vulkan.exe, quake3e-vulkan.x64.exe. myT/cnq3 makefiles/premake5.lua (read in its
     // fork shubin/cnqc): cnq3-x86.exe, cnq3-x64.exe. JBustos22/oDFe Makefile (CNAME, ARCHEXT)
     // and .github/workflows/build.yml: oDFe.exe, oDFe.x64.exe, oDFe.arm64.exe and the Vulkan
     // builds oDFe.vk.exe, oDFe.vk.x64.exe, oDFe.vk.arm64.exe.
     {"quake3.exe", "ioquake3.exe", "ioquake3.x86.exe", "ioquake3.x86_64.exe", "quake3e.exe",
      "quake3e.x64.exe", "quake3e-vulkan.exe", "quake3e-vulkan.x64.exe", "cnq3-x86.exe",
      "cnq3-x64.exe", "oDFe.exe", "oDFe.x64.exe", "oDFe.arm64.exe", "oDFe.vk.exe",
      "oDFe.vk.x64.exe", "oDFe.vk.arm64.exe"},
     "baseq3\\",
     "C:\\Quake3\\",
     "Q3Folder",
     "Quake 3",
     {{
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
     // Quake3e records to .tmp and renames it when the recording stops (code/client/cl_main.c);
     // CNQ3 writes .dm_68 (code/client/cl_main.cpp).
     {".dm_#", ".tmp"},
     // ioquake3: %APPDATA%\Quake3 (code/sys/sys_win32.c Sys_DefaultHomePath), searched before
     // fs_basepath (code/qcommon/files.c FS_InitPathVars, FS_AddGameDirectories). Quake3e (built
     // without USE_PROFILES: code/qcommon/files.c FS_Startup takes fs_basepath for fs_homepath)
     // and CNQ3 keep everything in the game folder. Every client adds the mod the player runs
     // (fs_game) after baseq3, so it is searched first: FS_Startup of id's code/qcommon/files.c,
     // which CNQ3 keeps, of ioquake3's and of Quake3e's.
     {{platform::KnownFolder::RoamingAppData, "Quake3\\", "ioquake3"}},
     // The app and GOG game that ioquake3's Sys_SteamPath and Sys_GogPath look for
     // (code/sys/sys_win32.c), then the retail CD installer's key (read by Quake 3 tools and
     // engines alike, INSTALLPATH).
     "2200",
     {{platform::RegistryRoot::LocalMachine, "SOFTWARE\\GOG.com\\Games\\1441704920", "path"},
      {platform::RegistryRoot::LocalMachine, "SOFTWARE\\Id\\Quake III Arena", "INSTALLPATH"}},
     // The Microsoft Store's, where ioquake3 looks (code/sys/sys_win32.c
     // Sys_MicrosoftStorePath): the 64-bit Program Files folder.
     {{platform::KnownFolder::ProgramFiles, "ModifiableWindowsApps\\Quake 3\\EN\\"}},
     // Its 256-byte path buffer: a name that fits in 63 bytes fits wherever Windows can record.
     0,
     {
         // id-Software/Quake-III-Arena code/client/cl_main.c CL_Record_f keeps MAX_QPATH - 1
         // bytes; code/qcommon/files.c FS_CreatePath refuses ".." and "::" and makes a folder at
         // every separator, after FS_ReplaceSeparators.
         // Built in 1999 without a manifest, so Windows virtualises it.
         {"quake3.exe", 63, ClientRules::HighBytes::AsTheyStand, {"..", "::"}, "/\\", "", {}, true},
         // ioquake/ioq3: declares asInvoker (code/sys/win_manifest.xml), as Quake3e and oDFe
         // (code/win32/q3.manifest) and CNQ3 (shubin/cnqc code/win32/client.manifest) do. The
         // same in code/client/cl_main.c CL_Record_f and
         // code/qcommon/files.c FS_CreatePath; code/sys/sys_win32.c Sys_FOpen calls fopen.
         {"ioquake3", 63, ClientRules::HighBytes::AsTheyStand, {"..", "::"}, "/\\", "", {}},
         // ec-/Quake3e code/client/cl_main.c CL_Record_f drops a ".dm_68" or ".dm_71" ending;
         // code/qcommon/files.c FS_CheckDirTraversal refuses these, FS_CreatePath splits at
         // separators; code/win32/win_main.c Sys_FOpen calls fopen.
         {"Quake3e",
          0,
          ClientRules::HighBytes::AsTheyStand,
          {"../", "..\\", "::"},
          "/\\",
          "",
          {".dm_68", ".dm_71"}},
         // JBustos22/oDFe: Quake3e's code/client/cl_main.c CL_Record_f and
         // code/qcommon/files.c FS_CheckDirTraversal, unchanged.
         {"oDFe",
          0,
          ClientRules::HighBytes::AsTheyStand,
          {"../", "..\\", "::"},
          "/\\",
          "",
          {".dm_68", ".dm_71"}},
         // shubin/cnqc (myT/cnq3's fork) code/client/cl_main.cpp CL_Record_f; code/qcommon/
         // files.cpp FS_CreatePath refuses ".." and "::" and splits at separators; fopen.
         {"CNQ3", 0, ClientRules::HighBytes::AsTheyStand, {"..", "::"}, "/\\", "", {}},
     },
     false,
     // Every client saves its archived settings, cl_autoRecordDemo among them in ioquake3,
     // Quake3e and oDFe, as "seta <name> \"<value>\"" into this file of the game dir it runs:
     // in fs_homepath, which is %APPDATA%\Quake3 for ioquake3 and the game folder for the others
     // (Com_WriteConfiguration and Com_WriteConfigToFile in code/qcommon/common.c, Q3CONFIG_CFG
     // in code/qcommon/qcommon.h, Cvar_WriteVariables in code/qcommon/cvar.c).
     "q3config.cfg",
     // Quake3e and oDFe record into "<name>.tmp" and rename it to "<name>.dm_<protocol>" at
     // stoprecord, replacing a demo of that name (code/client/cl_main.c CL_Record_f,
     // CL_StopRecord_f); a crash leaves the .tmp.
     ".tmp"},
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
    state.*game.base = folder + game.baseSubfolder;
    state.*game.folder = std::move(folder);
}

std::string DisplayFolder(const std::string& folder) {
    return folder.substr(0, LastCharStart(folder));
}

std::string EnsureTrailingBackslash(std::string path) {
    if (!EndsWithBackslash(path)) {
        path += '\\';
    }
    return path;
}

bool IsInstalled(const AppState& state, const GameInfo& game) {
    for (const char* executable : game.executables) {
        if (platform::IsPlainFile(state.*game.folder + executable)) {
            return true;
        }
    }
    return false;
}

}  // namespace wrax
