#include "window_class.h"

namespace wrax {

bool RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, int iconId) {
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconId));
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    return RegisterClassExA(&windowClass) != 0;
}

void EndAfterFault() {
    PostQuitMessage(kFaultExitCode);
}

}  // namespace wrax
