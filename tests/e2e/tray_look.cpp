// What a player sees of a Wrax running in Wine's notification area, for the engine stage, where
// the program runs beside the real game rather than under a test: the icon's tip, a line "--",
// then the icon's menu as the menu probe reads it (menu_probe.cpp), a line an item.
//   tray_look MENU_PROBE_DLL
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tray_icon.h"
#include "window_classes.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

// The menu the icon opens, read inside the program by a copy of the probe: a DLL already loaded
// there would not run again.
std::string MenuOf(HWND main, HWND icon, const std::string& builtProbe) {
    DWORD processId = 0;
    GetWindowThreadProcessId(main, &processId);
    HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                     PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE,
                                 FALSE, processId);
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    const std::string probe =
        std::string(folder) + "tray-look-" + std::to_string(GetCurrentProcessId()) + ".dll";
    if (process == nullptr || !CopyFileA(WindowsPath(builtProbe).c_str(), probe.c_str(), FALSE)) {
        return "<the probe could not be put in place>\n";
    }
    RECT place = {};
    GetWindowRect(icon, &place);
    // As Wine's notification area tells of a right click on an icon of version 4: the release,
    // then what it means. The program answers once its menu is closed.
    std::thread click([&] {
        const WPARAM at = MAKEWPARAM(place.left, place.top);
        SendMessageA(main, TrayIcon::kCallbackMessage, at, MAKELPARAM(WM_RBUTTONUP, TrayIcon::kId));
        SendMessageA(main, TrayIcon::kCallbackMessage, at,
                     MAKELPARAM(WM_CONTEXTMENU, TrayIcon::kId));
    });
    HWND menu = nullptr;
    WaitUntil([&] {
        for (HWND window : WindowsOf(processId, "#32768")) {
            menu = IsWindowVisible(window) ? window : menu;
        }
        return menu != nullptr;
    });
    std::string items = "<no menu>\n";
    DWORD module = 0;
    const std::string report = probe + ".txt";
    if (menu != nullptr && LoadInProcess(process, probe, module) && module != 0 &&
        WaitUntil([&] { return GetFileAttributesA(report.c_str()) != INVALID_FILE_ATTRIBUTES; })) {
        std::ostringstream text;
        text << std::ifstream(report, std::ios::binary).rdbuf();
        items = text.str();
    }
    PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(menu, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    click.join();
    CloseHandle(process);
    DeleteFileA(report.c_str());
    return items;
}

}  // namespace
}  // namespace wrax::e2e

int main(int argc, char** argv) {
    using namespace wrax::e2e;
    if (argc != 2) {
        std::fputs("usage: tray_look MENU_PROBE_DLL\n", stderr);
        return 2;
    }
    HWND main = FindWindowA(wrax::kMainWindowClass, nullptr);
    const std::vector<HWND> icons = TrayIconWindows();
    if (main == nullptr || icons.empty()) {
        std::puts("<no icon>");
        return 1;
    }
    std::printf("%s\n--\n%s", TipOf(icons.front()).c_str(),
                MenuOf(main, icons.front(), argv[1]).c_str());
    return 0;
}
