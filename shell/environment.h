// What the controller needs from outside the windows: the clock, the program's folder, and the
// files it reads and writes. The program provides the system's; the tests provide a recording
// fake that writes real files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app_state.h"
#include "demo_files.h"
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
    virtual Moment Now() = 0;

    // False while the program has not yet run from its folder.
    virtual bool SettingsFileExists(const AppState& state) = 0;
    virtual bool LoadSettings(AppState& state) = 0;
    // Moves each game not in its folder to where a store or installer put it.
    virtual void FindStoreInstalls(AppState& state) = 0;
    virtual bool SaveSettings(const AppState& state) = 0;
    virtual PassResult WriteScripts(AppState& state, const Moment& now) = 0;
    virtual PassResult WriteIdleScripts(const AppState& state) = 0;
    virtual PassResult WriteIdleScript(const AppState& state, const GameInfo& game) = 0;
    virtual std::string FreshDemoName(const AppState& state, const Moment& now) = 0;
    // Reads again what lies at or below a folder a watch saw change; true when a file has
    // appeared in a demos folder there.
    virtual bool DemoAppeared(const AppState& state, const std::string& folder) = 0;
    virtual std::vector<DemoFolder> DemoFolders(const AppState& state) = 0;
    // Stray scripts and full drives that would lose a recording although the scripts were
    // written.
    virtual PassChecks CheckRecordings(const AppState& state) = 0;
};

// Everything but the program's folder, straight from the core.
class CoreEnvironment : public Environment {
  public:
    Moment Now() override;
    bool SettingsFileExists(const AppState& state) override;
    bool LoadSettings(AppState& state) override;
    void FindStoreInstalls(AppState& state) override;
    bool SaveSettings(const AppState& state) override;
    PassResult WriteScripts(AppState& state, const Moment& now) override;
    PassResult WriteIdleScripts(const AppState& state) override;
    PassResult WriteIdleScript(const AppState& state, const GameInfo& game) override;
    std::string FreshDemoName(const AppState& state, const Moment& now) override;
    bool DemoAppeared(const AppState& state, const std::string& folder) override;
    std::vector<DemoFolder> DemoFolders(const AppState& state) override;
    PassChecks CheckRecordings(const AppState& state) override;

  private:
    // Kept from pass to pass, so thousands of demos on disk cost a pass nothing.
    DemoListings listings_;
};

}  // namespace wrax
