// The console scripts kept in each installed game's base folder.
#pragma once

#include <string>
#include <vector>

#include "app_state.h"
#include "moment.h"

namespace wrax {

inline constexpr const char* kStartScriptName = "wrax1.cfg";
inline constexpr const char* kStopScriptName = "wrax0.cfg";

// The complete bytes of one script, every line ended by CR LF.
std::string ScriptText(const GameInfo& game, ScriptKind kind, const std::string& demoName);

std::string ScriptPath(const AppState& state, const GameInfo& game, ScriptKind kind);

struct PassResult {
    std::vector<std::string> written;
    std::vector<std::string> failed;
};

// The refresh pass: a fresh DemoName, then start and stop scripts for every installed game.
// A file that cannot be written is left as it was and the pass goes on.
PassResult WriteScripts(AppState& state, const Moment& now);

// The shutdown pass: the idle start script for every installed game.
PassResult WriteIdleScripts(const AppState& state);

}  // namespace wrax
