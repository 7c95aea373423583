// What the controller takes from outside the program that the tests must stand in for: the
// program's folder and how it was started, the clock, the stores' records of installed games,
// the user's Run key, and what a test cannot bring about on real files (a settings file another
// program holds, a drive short of room, a step of the shutdown that fails). The program provides
// the system's; the tests provide a recording fake that writes real files.
#pragma once

#include <optional>
#include <string>

#include "app_state.h"
#include "moment.h"
#include "recording_checks.h"
#include "scripts.h"

namespace wrax {

class Environment {
  public:
    virtual ~Environment() = default;

    // The folder of the running program, or nothing when its path cannot serve as a folder for
    // the settings file (too long, or not expressible in the ANSI code page).
    virtual std::optional<std::string> ProgramFolder() = 0;
    // Started at log-on by the user's Run key, or by hand the same way: straight into the
    // notification area, the window not shown.
    virtual bool StartedHidden() = 0;
    // True while the user's Run key starts this very program at log-on: a value left by a copy
    // elsewhere does not count, nor one the Task Manager's Startup tab has turned off.
    virtual bool StartsWithWindows() = 0;
    // Adds the Run key's value that starts this program hidden, or removes it; either way, takes
    // away the Task Manager's mark that would keep it from starting.
    virtual void SetStartWithWindows(bool on) = 0;
    virtual Moment Now() = 0;

    // Moves each game not in its folder to where a store or installer put it.
    virtual void FindStoreInstalls(AppState& state) = 0;
    // False only when the file is there but cannot be read.
    virtual bool LoadSettings(AppState& state) = 0;
    virtual bool SaveSettings(const AppState& state) = 0;
    // The idle start script in each base folder, and in each copy the last pass kept live.
    virtual PassResult WriteIdleScripts(const AppState& state, const PassChecks& lastChecks) = 0;
    // The free bytes of the folder's drive; nothing when the system cannot tell.
    virtual std::optional<unsigned long long> FreeBytes(const std::string& folder) = 0;
};

// Everything but the program's folder, straight from the core.
class CoreEnvironment : public Environment {
  public:
    Moment Now() override;
    void FindStoreInstalls(AppState& state) override;
    bool LoadSettings(AppState& state) override;
    bool SaveSettings(const AppState& state) override;
    PassResult WriteIdleScripts(const AppState& state, const PassChecks& lastChecks) override;
    std::optional<unsigned long long> FreeBytes(const std::string& folder) override;
};

}  // namespace wrax
