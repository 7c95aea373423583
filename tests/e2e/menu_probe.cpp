// Loaded into the running program by a test while the icon's menu is open: under Wine a menu is
// read only inside the process that made it. Leaves the menu's items in "<this DLL's path>.txt",
// a line each: its text, then "\tdefault" or "\tchecked" as it is; "-" for a separator; after an
// item that opens a submenu, the submenu's items the same way, each after a ">".
#include <windows.h>

#include <string>

#include "probe_report.h"

namespace {

std::string DescribeMenu(HMENU menu, const std::string& before);

std::string DescribeItem(HMENU menu, int position, const std::string& before) {
    char text[128] = {};
    MENUITEMINFOA item = {};
    item.cbSize = sizeof item;
    item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
    item.dwTypeData = text;
    item.cch = sizeof text;
    if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item)) {
        return before + "<unreadable>\n";
    }
    if (item.fType & MFT_SEPARATOR) {
        return before + "-\n";
    }
    std::string line = before + text;
    if (item.fState & MFS_DEFAULT) {
        line += "\tdefault";
    }
    if (item.fState & MFS_CHECKED) {
        line += "\tchecked";
    }
    line += "\n";
    return item.hSubMenu != nullptr ? line + DescribeMenu(item.hSubMenu, before + ">") : line;
}

std::string DescribeMenu(HMENU menu, const std::string& before) {
    std::string lines;
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        lines += DescribeItem(menu, position, before);
    }
    return count < 0 ? before + "<unreadable>\n" : lines;
}

DWORD WINAPI ReportMenu(LPVOID self) {
    HWND window = wrax::e2e::OwnWindowOfClass("#32768", true);
    HMENU menu = window != nullptr
                     ? reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0))
                     : nullptr;
    std::string report = menu != nullptr ? DescribeMenu(menu, "") : "<no menu>";
    return wrax::e2e::WriteReport(static_cast<HMODULE>(self), report.c_str()) ? 0 : 1;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    return wrax::e2e::StartReport(self, reason, ReportMenu);
}
