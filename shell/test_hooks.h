// Faults that only a test build lets the end-to-end tests cause in the running program, sent as
// this registered message with the fault in wParam, to see that it still shuts down properly.
#pragma once

#include <windows.h>

namespace wrax {

inline constexpr const char* kFaultMessage = "Wrax.Test.Fault";

enum class Fault : WPARAM {
    // The handler of the message itself throws.
    ThrowInHandler = 1,
    // The next change in a watched folder throws, in the message loop rather than a window's.
    ThrowOnFolderChange,
    // A folder watch's handle is closed under the message loop, so its wait fails.
    BreakFolderWatch,
};

// Where the faults that lie beyond a window are caused: the message loop's and the watch's.
class FaultTarget {
  public:
    virtual void CauseFault(Fault fault) = 0;

  protected:
    ~FaultTarget() = default;
};

}  // namespace wrax
