#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "late_bound.h"
#include "main_window.h"
#include "single_instance.h"
#include "window_class.h"

namespace {

// Tab, Enter and the arrow keys move between controls as in a dialog.
void DispatchWindowMessage(MSG& message) {
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (root != nullptr && IsDialogMessageA(root, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

// Waits for a window message or a change in a watched folder, whichever comes first; the
// program uses no time while neither happens. Returns the exit code.
int RunMessageLoop(wrax::MainWindow& window) {
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            DispatchWindowMessage(message);
        }
        // A pass may replace the handles: take them afresh for every wait.
        const std::vector<HANDLE>& handles = window.WatchHandles();
        DWORD count = static_cast<DWORD>(handles.size());
        DWORD woken = MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE, QS_ALLINPUT,
                                                  MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED) {
            // Never a reason to end: without the broken watches, or this once without any,
            // the messages still come.
            if (!window.DropBrokenWatches()) {
                WaitMessage();
            }
        } else if (woken - WAIT_OBJECT_0 < count) {
            window.WatchedFolder_Change(woken - WAIT_OBJECT_0);
        }
    }
}

// However the loop ends, by a quit message from any program or by a fault, the shutdown runs
// (after a close it has run already): the settings are saved and the start scripts go idle.
int RunProgram(wrax::MainWindow& window) {
    int exitCode = wrax::kFaultExitCode;
    try {
        if (window.Create()) {
            exitCode = RunMessageLoop(window);
        }
    } catch (...) {
        exitCode = wrax::kFaultExitCode;
    }
    try {
        window.MessageLoop_End();
    } catch (...) {
        exitCode = wrax::kFaultExitCode;
    }
    return exitCode;
}

// Started from a Downloads folder, the program must never load a DLL planted beside it: every
// DLL loaded by name from now on comes from System32. Windows 7 has the call only with the
// update that adds it.
void LoadDllsFromSystemOnly() {
    auto setDirectories =
        wrax::LateBound<BOOL(WINAPI*)(DWORD)>("kernel32.dll", "SetDefaultDllDirectories");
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
        return wrax::ShowRunningCopy() ? 0 : 1;
    }

    // Game folders are tested every ten seconds; one on a drive without a medium must never
    // bring up a system error box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    // The folder browser is a COM component.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int exitCode = wrax::kFaultExitCode;
    if (wrax::MainWindow::Register(instance)) {
        wrax::MainWindow window(instance);
        exitCode = RunProgram(window);
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return exitCode;
}
