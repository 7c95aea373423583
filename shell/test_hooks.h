// What a test build lets the end-to-end tests do to the running program beyond what a user can:
// cause faults it must survive, rewrite the scripts more or less often, and start a stand-in for
// Explorer. A release build has
// none of it: there each call below does nothing, and test_hooks.cpp is not built.
#pragma once

#include <windows.h>

#include <string>

namespace wrax {

class FolderWatch;

// Sent as this registered message with the fault in wParam, to see that the program still
// shuts down properly.
inline constexpr const char* kFaultMessage = "Wrax.Test.Fault";

enum class Fault : WPARAM {
    // The handler of the message itself throws.
    ThrowInHandler = 1,
    // The next change in a watched folder throws, in the message loop rather than a window's.
    ThrowOnFolderChange,
    // A folder watch's handle is closed under the message loop, so its wait fails.
    BreakFolderWatch,
};

// The refresh interval in milliseconds, set in the environment of a test build that should use
// it instead of its own.
inline constexpr const char* kRefreshIntervalVariable = "WRAX_TEST_REFRESH_MS";

// A program the test build starts instead of Explorer, so a test sees the command line.
inline constexpr const char* kExplorerVariable = "WRAX_TEST_EXPLORER";

namespace test_hooks {

#ifdef WRAX_TEST_HOOKS

// The watch whose handle a test may close.
void Install(FolderWatch& watch);
// Causes the fault of a test's message; false for any other message.
bool HandleMessage(UINT message, WPARAM wParam);
// Throws when a test asked for a fault at the next change in a watched folder.
void FolderChange();
// The interval the environment sets, else `interval`.
UINT RefreshIntervalMs(UINT interval);
// The program the environment sets, else `explorer`.
std::string ExplorerPath(const std::string& explorer);

#else

inline void Install(FolderWatch&) {}
inline bool HandleMessage(UINT, WPARAM) {
    return false;
}
inline void FolderChange() {}
inline UINT RefreshIntervalMs(UINT interval) {
    return interval;
}
inline std::string ExplorerPath(const std::string& explorer) {
    return explorer;
}

#endif

}  // namespace test_hooks

}  // namespace wrax
