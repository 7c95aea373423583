#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "late_bound.h"
#include "program.h"
#include "single_instance.h"
#include "system_environment.h"

namespace {

// Started from a Downloads folder, the program must never load a DLL planted beside it: every
// DLL loaded by name from now on comes from System32. Windows 7 has the call only with the
// update that adds it.
void LoadDllsFromSystemOnly() {
    auto setDirectories = wrax::LateBound().setDefaultDllDirectories;
    if (setDirectories != nullptr) {
        setDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LoadDllsFromSystemOnly();

    // A second copy would write the scripts and the settings file over the first's: show the
    // running one instead, writing nothing.
    wrax::InstanceLock lock;
    if (!lock.Acquire()) {
        // A start meant to stay out of sight, as at log-on, leaves the running copy where it is.
        if (wrax::StartedWithHiddenSwitch()) {
            return 0;
        }
        return wrax::ShowRunningCopy() ? 0 : 1;
    }

    // Game folders are tested every ten seconds; one on a drive with no disk in it must never
    // bring up the system's critical-error message box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    // The folder browser is a COM component.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    wrax::Program program(instance);
    int exitCode = program.Run();
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return exitCode;
}
