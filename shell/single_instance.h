// One Wrax per user: a second start shows the running copy's window and ends, so two copies
// never write the scripts or the settings file over each other.
#pragma once

#include <windows.h>

#include <string>

#include "scoped_handle.h"

namespace wrax {

// The message a second start sends the running copy's main window.
inline constexpr const char* kStartAgainMessage = "Wrax.StartAgain";

class InstanceLock {
  public:
    // False when a copy of the program already runs for this user in this session. When the
    // mutex cannot be created at all, the program runs.
    bool Acquire();

  private:
    OwnedHandle mutex_;
};

// Asks the running copy to show its window, and lets it come to the front; false, after telling
// the user, when it did not answer in time or no window was found to ask.
bool ShowRunningCopy();

}  // namespace wrax
