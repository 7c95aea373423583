#include "app_state.h"

#include "ansi_text.h"
#include "platform.h"

namespace wrax {

const std::array<GameInfo, kGameCount> kGames = {{
    {"Quake2",
     &AppState::Q2Folder,
     &AppState::Q2Base,
     {"quake2.exe", "yquake2.exe", "q2pro.exe"},
     "baseq2\\",
     "C:\\Quake2\\",
     "Q2Folder",
     "Quake 2",
     {{
         {{"record ", true}, {"echo"}, {"echo"}, {"echo [RECORDING]"}, {"echo"}},
         {{"stop"}, {"echo"}, {"echo"}, {"echo \"[NOT RECORDING]\""}, {"echo"}},
         {{"play world/klaxon2"}, {"echo"}, {"echo"}, {"echo \"[WRAX IS NOT RUNNING]\""}, {"echo"}},
     }},
     // Q2PRO compresses with -z.
     {".dm2", ".dm2.gz"},
     {{platform::KnownFolder::Documents, "YamagiQ2\\"}},
     // quake2.exe's MAX_OSPATH; Q2PRO takes an argument starting with '-' for an option.
     128,
     "-"},
    {"Quake3",
     &AppState::Q3Folder,
     &AppState::Q3Base,
     {"quake3.exe", "ioquake3.exe", "ioquake3.x86.exe", "ioquake3.x86_64.exe", "quake3e.exe",
      "quake3e.x64.exe"},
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
     // Quake3e records to .tmp and renames it when the recording stops.
     {".dm_#", ".tmp"},
     {{platform::KnownFolder::RoamingAppData, "Quake3\\"}},
     // Its 256-byte path buffer: a name that fits in 63 bytes fits wherever Windows can record.
     0,
     ""},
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
