#include "wrax_app.h"
#include "control_ids.h"
#include <cstdio>
namespace wrax::e2e {
namespace {
HWND TrayIconWindow() {
    HWND tray = FindWindowA("__winex11_standalone_tray", nullptr);
    std::vector<HWND> c = ChildrenOf(tray);
    std::printf("tray %p children %zu\n", (void*)tray, c.size());
    return c.empty() ? nullptr : c.back();
}
TEST_F(WraxApp, Probe) {
    ASSERT_TRUE(Start());
    HWND icon = TrayIconWindow();
    Click(cmdReady);
    std::printf("hidden %d\n", WaitUntil([&]{return !MainVisible();}));
    TrayIconWindow();
    PostMessageA(icon, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5,5));
    PostMessageA(icon, WM_LBUTTONUP, 0, MAKELPARAM(5,5));
    std::printf("visible after tray click %d icon %d\n", WaitUntil([&]{return MainVisible();}), IconShown());
    TrayIconWindow();
    STARTUPINFOA si = {}; si.cb = sizeof si; PROCESS_INFORMATION pi = {};
    char cmd[] = "wineboot.exe --end-session";
    ULONGLONG t0 = GetTickCount64();
    BOOL ok = CreateProcessA(nullptr, cmd, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    std::printf("wineboot started %d err %lu\n", ok, GetLastError());
    if (ok) { DWORD w = WaitForSingleObject(pi.hProcess, 20000); DWORD code = 0; GetExitCodeProcess(pi.hProcess, &code); std::printf("wineboot wait %lu code %lu after %llu ms\n", w, code, GetTickCount64()-t0); }
    std::printf("wrax exit %d after %llu ms\n", WaitForExit(), GetTickCount64()-t0);
    DWORD code = 0; GetExitCodeProcess(process_.hProcess, &code); std::printf("wrax code %lu\n", code);
    std::printf("ini [%s]\nq2 start [%s]\n", Read("wrax.ini").c_str(), Read("q2\\baseq2\\wrax1.cfg").c_str());
    std::printf("icon %d\n", IconShown());
    TrayIconWindow();
}
TEST_F(WraxApp, ProbeDpi) {
    auto set = reinterpret_cast<DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT)>(reinterpret_cast<void(*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
    std::printf("set %p\n", (void*)set);
    if (set) set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    for (DWORD dpi : {144u, 96u}) {
    ASSERT_TRUE(Start(dpi));
    RECT w, c; GetWindowRect(main_, &w); GetClientRect(main_, &c);
    std::printf("dpi %lu window %ld,%ld,%ld,%ld client %ld x %ld screen %d\n", dpi, w.left, w.top, w.right, w.bottom, c.right, c.bottom, GetSystemMetrics(SM_CXSCREEN));
    for (HWND ch : ChildrenOf(main_)) { RECT r = RectIn(ch, main_); std::printf("id %d %ld,%ld,%ld,%ld\n", GetDlgCtrlID(ch), r.left, r.top, r.right-r.left, r.bottom-r.top); }
    PostMessageA(main_, WM_CLOSE, 0, 0);
    std::printf("exit %d\n", WaitForExit());
    CloseHandle(process_.hProcess); CloseHandle(process_.hThread); process_ = {};
    }
}
}
}
