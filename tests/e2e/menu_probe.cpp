// Loaded into the running program by a test while the icon's menu is open: under Wine a menu is
// read only inside the process that made it. Leaves the menu's items in "<this DLL's path>.txt",
// a line each: its text, then "\tdefault" or "\tchecked" as it is; "-" for a separator.
#include <windows.h>

#include <string>

#include "probe_report.h"

namespace {

std::string DescribeItem(HMENU menu, int position) {
    char text[128] = {};
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
    item.dwTypeData = text;
    item.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item)) {
        return "<unreadable>";
    }
    if (item.fType & MFT_SEPARATOR) {
        return "-";
    }
    std::string line = text;
    if (item.fState & MFS_DEFAULT) {
        line += "\tdefault";
    }
    if (item.fState & MFS_CHECKED) {
        line += "\tchecked";
    }
    return line;
}

DWORD WINAPI ReportMenu(LPVOID self) {
    HWND window = wrax::e2e::OwnWindowOfClass("#32768", true);
    HMENU menu = window != nullptr
                     ? reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0))
                     : nullptr;
    std::string report;
    int count = menu != nullptr ? GetMenuItemCount(menu) : -1;
    if (count < 0) {
        report = "<no menu>";
    }
    for (int position = 0; position < count; ++position) {
        report += DescribeItem(menu, position) + "\n";
    }
    return wrax::e2e::WriteReport(static_cast<HMODULE>(self), report.c_str()) ? 0 : 1;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    return wrax::e2e::StartReport(self, reason, ReportMenu);
}
