#include "environment.h"

#include "demo_files.h"
#include "platform.h"
#include "settings.h"

namespace wrax {

Moment CoreEnvironment::Now() {
    return platform::LocalNow();
}

bool CoreEnvironment::LoadSettings(AppState& state) {
    return wrax::LoadSettings(state);
}

bool CoreEnvironment::SaveSettings(const AppState& state) {
    return wrax::SaveSettings(state);
}

PassResult CoreEnvironment::WriteScripts(AppState& state, const Moment& now) {
    return wrax::WriteScripts(state, now);
}

PassResult CoreEnvironment::WriteIdleScripts(const AppState& state) {
    return wrax::WriteIdleScripts(state);
}

PassResult CoreEnvironment::WriteIdleScript(const AppState& state, const GameInfo& game) {
    return wrax::WriteIdleScript(state, game);
}

std::string CoreEnvironment::FreshDemoName(const AppState& state, const Moment& now) {
    return wrax::FreshDemoName(state, now);
}

bool CoreEnvironment::NamesDemoOnDisk(const AppState& state, const std::string& name) {
    return wrax::NamesDemoOnDisk(state, name);
}

GameRoots CoreEnvironment::DemoRoots(const AppState& state) {
    return wrax::DemoRoots(state);
}

}  // namespace wrax
