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

// After a crash or a hang, Windows offers to start the program again, hidden as at log-on: its
// first pass makes the start script fresh again and tells of the one the crash left live. Only a
// run of a minute or more is brought back. Every Windows since Vista has the call.
void RegisterForRestart() {
    // Nothing the player could do about a refusal: a debugger hears of it. A crash then leaves
    // the start script live until the next start, which tells of it.
    if (FAILED(RegisterApplicationRestart(wrax::kHiddenSwitch, RESTART_NO_REBOOT))) {
        OutputDebugStringA("Wrax: Windows will not restart it after a crash\n");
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

    RegisterForRestart();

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
