#include "environment.h"

#include "demo_files.h"
#include "platform.h"
#include "settings.h"
#include "store_folders.h"

namespace wrax {

Moment CoreEnvironment::Now() {
    return platform::LocalNow();
}

bool CoreEnvironment::SettingsFileExists(const AppState& state) {
    return wrax::SettingsFileExists(state);
}

bool CoreEnvironment::LoadSettings(AppState& state) {
    return wrax::LoadSettings(state);
}

void CoreEnvironment::FindStoreInstalls(AppState& state) {
    wrax::FindStoreInstalls(state);
}

bool CoreEnvironment::SaveSettings(const AppState& state) {
    return wrax::SaveSettings(state);
}

PassResult CoreEnvironment::WriteScripts(AppState& state, const Moment& now) {
    return wrax::WriteScripts(state, now, listings_);
}

PassResult CoreEnvironment::WriteIdleScripts(const AppState& state) {
    return wrax::WriteIdleScripts(state);
}

PassResult CoreEnvironment::WriteIdleScript(const AppState& state, const GameInfo& game) {
    return wrax::WriteIdleScript(state, game);
}

std::string CoreEnvironment::FreshDemoName(const AppState& state, const Moment& now) {
    return wrax::FreshDemoName(state, now, listings_);
}

bool CoreEnvironment::DemoAppeared(const AppState& state, const std::string& folder) {
    return wrax::DemoAppeared(state, folder, listings_);
}

std::vector<DemoFolder> CoreEnvironment::DemoFolders(const AppState& state) {
    return wrax::DemoFolders(state, listings_);
}

PassChecks CoreEnvironment::CheckRecordings(const AppState& state) {
    return wrax::CheckRecordings(state, listings_);
}

}  // namespace wrax
