#include "late_bound.h"

namespace wrax {

namespace {

template <typename Function>
Function Find(const char* module, const char* name) {
    FARPROC proc = GetProcAddress(GetModuleHandleA(module), name);
    // By way of a plain function pointer: a direct cast between function types draws a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

// The name is given once: the declaration it names gives the type.
#define FIND(module, name) Find<decltype(&name)>(module, #name)

const LateBoundFunctions& LateBound() {
    static const LateBoundFunctions functions = {
        FIND("kernel32.dll", SetDefaultDllDirectories),
        FIND("user32.dll", ChangeWindowMessageFilterEx),
        FIND("user32.dll", GetDpiForWindow),
        FIND("user32.dll", AdjustWindowRectExForDpi),
        FIND("user32.dll", GetSystemMetricsForDpi),
    };
    return functions;
}

#undef FIND

}  // namespace wrax
