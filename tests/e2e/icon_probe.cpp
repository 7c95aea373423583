// Loaded into the running program by a test: icon handles are only good inside the process that
// made them, so the sizes of the main window's icons and of its emblem pictures are read here and
// left in "<this DLL's path>.txt" as "small big quake2 quake3", in pixels.
#include <windows.h>

#include <cstdio>

#include "control_ids.h"
#include "window_classes.h"

namespace {

int WidthOf(HICON icon) {
    ICONINFO info = {};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap = {};
    GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

HWND OwnMainWindow() {
    for (HWND window = FindWindowExA(nullptr, nullptr, wrax::kMainWindowClass, nullptr);
         window != nullptr;
         window = FindWindowExA(nullptr, window, wrax::kMainWindowClass, nullptr)) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId == GetCurrentProcessId()) {
            return window;
        }
    }
    return nullptr;
}

// On a thread of its own: the loader lock is held while DllMain runs.
DWORD WINAPI ReportSizes(LPVOID self) {
    HWND main = OwnMainWindow();
    auto icon = [&](HWND window, UINT message, WPARAM which) {
        return reinterpret_cast<HICON>(SendMessageA(window, message, which, 0));
    };
    char report[64];
    std::snprintf(report, sizeof report, "%d %d %d %d", WidthOf(icon(main, WM_GETICON, ICON_SMALL)),
                  WidthOf(icon(main, WM_GETICON, ICON_BIG)),
                  WidthOf(icon(GetDlgItem(main, wrax::imgQuake2), STM_GETICON, 0)),
                  WidthOf(icon(GetDlgItem(main, wrax::imgQuake3), STM_GETICON, 0)));
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(static_cast<HMODULE>(self), path, MAX_PATH - 8);
    if (length == 0 || length >= MAX_PATH - 8) {
        return 1;
    }
    // Written beside and moved into place whole, so the test never reads half of it.
    char temporary[MAX_PATH];
    std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    std::snprintf(path + length, MAX_PATH - length, ".txt");
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    DWORD written = 0;
    BOOL wrote = WriteFile(file, report, lstrlenA(report), &written, nullptr);
    CloseHandle(file);
    return wrote && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        HANDLE thread = CreateThread(nullptr, 0, ReportSizes, self, 0, nullptr);
        if (thread == nullptr) {
            return FALSE;
        }
        CloseHandle(thread);
    }
    return TRUE;
}
