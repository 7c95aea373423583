// Loaded into the running program by a test: icon handles are only good inside the process that
// made them, so the sizes of the main window's icons and of its emblem pictures are read here and
// left in "<this DLL's path>.txt" as "small big quake2 quake3", in pixels.
#include <windows.h>

#include <cstdio>

#include "control_ids.h"
#include "probe_report.h"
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

DWORD WINAPI ReportSizes(LPVOID self) {
    HWND main = wrax::e2e::OwnWindowOfClass(wrax::kMainWindowClass);
    auto icon = [&](HWND window, UINT message, WPARAM which) {
        return reinterpret_cast<HICON>(SendMessageA(window, message, which, 0));
    };
    char report[64];
    std::snprintf(report, sizeof report, "%d %d %d %d", WidthOf(icon(main, WM_GETICON, ICON_SMALL)),
                  WidthOf(icon(main, WM_GETICON, ICON_BIG)),
                  WidthOf(icon(GetDlgItem(main, wrax::imgQuake2), STM_GETICON, 0)),
                  WidthOf(icon(GetDlgItem(main, wrax::imgQuake3), STM_GETICON, 0)));
    return wrax::e2e::WriteReport(static_cast<HMODULE>(self), report) ? 0 : 1;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    return wrax::e2e::StartReport(self, reason, ReportSizes);
}
