#include "explorer.h"

#include <windows.h>

#include "ansi_text.h"
#include "app_state.h"
#include "test_hooks.h"

namespace wrax {

namespace {

// Explorer from the Windows folder: found by name, an explorer.exe beside this program would
// start instead.
std::string ExplorerPath() {
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    return test_hooks::ExplorerPath(EnsureTrailingBackslash(folder) + "explorer.exe");
}

}  // namespace

bool OpenInExplorer(const std::string& folder, const std::string& selected) {
    const std::string explorer = ExplorerPath();
    if (explorer.empty()) {
        return false;
    }
    // "/select," takes the quoted path with no space between; a folder goes without the
    // backslash that would stand before its closing quote and escape it.
    std::string commandLine = selected.empty()
                                  ? Cat({"\"", explorer, "\" \"", WithoutLastChar(folder), "\""})
                                  : Cat({"\"", explorer, "\" /select,\"", selected, "\""});
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // The Explorer that opens the window may be the shell's own process: it may come to the
    // front, as the player asked for it.
    AllowSetForegroundWindow(ASFW_ANY);
    if (!CreateProcessA(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}  // namespace wrax
