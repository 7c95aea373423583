#include "environment.h"

#include "platform.h"
#include "script_copies.h"
#include "settings.h"
#include "store_folders.h"

namespace wrax {

Moment CoreEnvironment::Now() {
    return platform::LocalNow();
}

void CoreEnvironment::FindStoreInstalls(AppState& state) {
    wrax::FindStoreInstalls(state);
}

bool CoreEnvironment::LoadSettings(AppState& state) {
    return wrax::LoadSettings(state);
}

bool CoreEnvironment::SaveSettings(const AppState& state) {
    return wrax::SaveSettings(state);
}

PassResult CoreEnvironment::WriteIdleScripts(const AppState& state, const PassChecks& lastChecks) {
    return IdleGames(state, lastChecks);
}

std::optional<unsigned long long> CoreEnvironment::FreeBytes(const std::string& folder) {
    return platform::FreeBytes(folder);
}

}  // namespace wrax
