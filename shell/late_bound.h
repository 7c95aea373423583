// Functions that only newer Windows versions have: looked up at run time, so the program still
// starts on the older ones.
#pragma once

#include <windows.h>

namespace wrax {

// The function of that name in a DLL the program has loaded already; nullptr where this
// Windows lacks it.
template <typename Function>
Function LateBound(const char* module, const char* name) {
    FARPROC proc = GetProcAddress(GetModuleHandleA(module), name);
    // By way of a plain function pointer: a direct cast between function types draws a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace wrax
