// Functions that only newer Windows versions have: looked up at run time, so the program still
// starts on the older ones. Each has the type of its declaration in the Windows headers.
#pragma once

#include <windows.h>

namespace wrax {

// nullptr where this Windows lacks the function.
struct LateBoundFunctions {
    // Windows 8; Windows 7 only with the update that adds it.
    decltype(&SetDefaultDllDirectories) setDefaultDllDirectories;
    // Windows 7.
    decltype(&ChangeWindowMessageFilterEx) changeWindowMessageFilterEx;
    // Windows 10, version 1607.
    decltype(&GetDpiForWindow) getDpiForWindow;
    decltype(&AdjustWindowRectExForDpi) adjustWindowRectExForDpi;
    decltype(&GetSystemMetricsForDpi) getSystemMetricsForDpi;
};

// Looked up at the first call, in the DLLs the program has loaded by then.
const LateBoundFunctions& LateBound();

}  // namespace wrax
