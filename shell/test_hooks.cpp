#include "test_hooks.h"

#include <cstdlib>

#include "folder_watch.h"

namespace wrax::test_hooks {

namespace {

// A failure of a type of its own: the program's handlers take any, and a library exception would
// bring the library's failures into the test build that the release leaves out
// (library_failures.cpp).
struct CausedFault {};

FolderWatch* watch = nullptr;
bool throwOnFolderChange = false;

}  // namespace

void Install(FolderWatch& folderWatch) {
    watch = &folderWatch;
}

bool HandleMessage(UINT message, WPARAM wParam) {
    static const UINT faultMessage = RegisterWindowMessageA(kFaultMessage);
    if (message != faultMessage || faultMessage == 0) {
        return false;
    }
    switch (static_cast<Fault>(wParam)) {
        case Fault::ThrowInHandler:
            throw CausedFault();
        case Fault::ThrowOnFolderChange:
            throwOnFolderChange = true;
            break;
        case Fault::BreakFolderWatch:
            if (watch != nullptr && !watch->Handles().empty()) {
                FindCloseChangeNotification(watch->Handles().front());
            }
            break;
    }
    return true;
}

void FolderChange() {
    if (throwOnFolderChange) {
        throw CausedFault();
    }
}

UINT RefreshIntervalMs(UINT interval) {
    char text[16];
    DWORD length = GetEnvironmentVariableA(kRefreshIntervalVariable, text, sizeof text);
    if (length == 0 || length >= sizeof text) {
        return interval;
    }
    unsigned long asked = std::strtoul(text, nullptr, 10);
    return asked > 0 && asked <= USER_TIMER_MAXIMUM ? static_cast<UINT>(asked) : interval;
}

std::string ExplorerPath(const std::string& explorer) {
    char path[MAX_PATH];
    DWORD length = GetEnvironmentVariableA(kExplorerVariable, path, sizeof path);
    return length == 0 || length >= sizeof path ? explorer : std::string(path, length);
}

}  // namespace wrax::test_hooks
