#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "main_window.h"

namespace {

// Started from a Downloads folder, the program must never load a DLL planted beside it: every
// DLL loaded by name from now on comes from System32. Looked up at run time, as Windows before
// 8 (without the update that adds it) lacks it.
void LoadDllsFromSystemOnly() {
    using SetDirectories = BOOL(WINAPI*)(DWORD);
    FARPROC proc = GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (proc != nullptr) {
        reinterpret_cast<SetDirectories>(reinterpret_cast<void (*)()>(proc))(
            LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    LoadDllsFromSystemOnly();

    // Game folders are tested every ten seconds; one on a drive without a medium must never
    // bring up a system error box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    // The folder browser is a COM component.
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    int exitCode = 1;
    if (wrax::MainWindow::Register(instance)) {
        wrax::MainWindow window(instance);
        if (window.Create()) {
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0) {
                // Tab, Enter and the arrow keys move between controls as in a dialog.
                HWND root = GetAncestor(message.hwnd, GA_ROOT);
                if (root != nullptr && IsDialogMessageA(root, &message)) {
                    continue;
                }
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            exitCode = 0;
        }
    }
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return exitCode;
}
