// What the programs a test plants in or beside wrax.exe share: finding the program's own windows,
// and leaving a report in "<module's path>.txt", whole, for the test to read.
#pragma once

#include <windows.h>

#include <cstdio>

namespace wrax::e2e {

// The first top-level window of that class in this process, visible ones only when asked.
inline HWND OwnWindowOfClass(const char* className, bool visibleOnly = false) {
    for (HWND window = FindWindowExA(nullptr, nullptr, className, nullptr); window != nullptr;
         window = FindWindowExA(nullptr, window, className, nullptr)) {
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId == GetCurrentProcessId() && (!visibleOnly || IsWindowVisible(window))) {
            return window;
        }
    }
    return nullptr;
}

// Written beside and moved into place whole, so the test never reads half of it.
inline bool WriteReport(HMODULE self, const char* report) {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(self, path, MAX_PATH - 8);
    if (length == 0 || length >= MAX_PATH - 8) {
        return false;
    }
    char temporary[MAX_PATH];
    std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    std::snprintf(path + length, MAX_PATH - length, ".txt");
    HANDLE file = CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    BOOL wrote = WriteFile(file, report, lstrlenA(report), &written, nullptr);
    CloseHandle(file);
    return wrote && MoveFileExA(temporary, path, MOVEFILE_REPLACE_EXISTING);
}

// What a probe's DllMain does: `report` runs on a thread of its own, as the loader lock is held
// while DllMain runs.
inline BOOL StartReport(HINSTANCE self, DWORD reason, LPTHREAD_START_ROUTINE report) {
    if (reason == DLL_PROCESS_ATTACH) {
        HANDLE thread = CreateThread(nullptr, 0, report, self, 0, nullptr);
        if (thread == nullptr) {
            return FALSE;
        }
        CloseHandle(thread);
    }
    return TRUE;
}

}  // namespace wrax::e2e
