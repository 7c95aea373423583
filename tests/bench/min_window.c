/* The smallest Win32 program with a window, the yardstick for Wrax's startup time. */
#include <windows.h>

/* Only WM_DESTROY is handled: its quit message makes GetMessageA return 0 and ends the loop in
   WinMain. Every other message gets the default handling. */
static LRESULT CALLBACK Window_Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    WNDCLASSA windowClass = {0};
    MSG message;
    (void)previous;
    (void)commandLine;
    windowClass.lpfnWndProc = Window_Message;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "MinWindow";
    /* If the class cannot be registered or the window cannot be made, the program exits with 1
       before any message loop runs. */
    if (!RegisterClassA(&windowClass) ||
        !CreateWindowA("MinWindow", "MinWindow", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                       NULL, NULL, instance, NULL)) {
        return 1;
    }
    (void)show;
    /* GetMessageA returns 0 on WM_QUIT and -1 on error, so the loop stops on either. Messages are
       dispatched without translation. */
    while (GetMessageA(&message, NULL, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    return 0;
}
