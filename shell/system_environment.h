// The system's clock and files, the folder this program runs from, its command line and the
// user's Run key.
#pragma once

#include "environment.h"

namespace wrax {

// The switch that starts the program straight into the notification area, as the Run key's value
// does.
inline constexpr const wchar_t* kHiddenSwitch = L"/tray";

// True when the program's command line holds kHiddenSwitch.
bool StartedWithHiddenSwitch();

class SystemEnvironment final : public CoreEnvironment {
  public:
    std::optional<std::string> ProgramFolder() override;
    bool StartedHidden() override;
    bool StartsWithWindows() override;
    void SetStartWithWindows(bool on) override;
};

}  // namespace wrax
