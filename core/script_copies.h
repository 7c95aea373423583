// The copies of Wrax's scripts where a client looks before the base folder: written with the
// base folder's at every pass, and idled with them.
#pragma once

#include <vector>

#include "app_state.h"
#include "recording_checks.h"
#include "scan.h"
#include "scripts.h"

namespace wrax {

// After a pass's writes and checks: writes its live scripts into every copy the checks found and,
// while Windows redirects a base folder's writes, into the base game dir of each source port's
// folder for the user that exists, made if missing, which that port searches first. A copy that
// cannot be written is a stray script again.
void KeepCopiesLive(const AppState& state, const Scan& scan, PassChecks& checks);

// The game no longer served in its folder: the idle start script into its base folder, if the
// game is installed there, and into every start script copy the last pass kept live. At exit, at
// the end of the log-on session and when the player picks another folder.
void IdleGame(const AppState& state, const GameInfo& game, const std::vector<ScriptCopy>& copies,
              PassResult& result);
// At exit: every game, with the copies of the last pass's checks.
PassResult IdleGames(const AppState& state, const PassChecks& lastChecks);

}  // namespace wrax
