// What every window class of the program shares: registration, and a window procedure that
// hands each message to the C++ object that created the window.
#pragma once

#include <windows.h>

namespace wrax {

bool RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, int iconId);

// The exit code of a program ended by a fault.
inline constexpr int kFaultExitCode = 1;

// A handler threw, and the exception must not propagate through Windows' code: the message loop
// ends, and the program shuts down as on any other end.
void EndAfterFault();

// The object passes itself as the creation parameter; it needs Attach(HWND), called once the
// window exists, and HandleMessage(UINT, WPARAM, LPARAM).
template <typename Window>
LRESULT CALLBACK ForwardToObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->Attach(window);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    }
    if (self == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        // Not the default action: for WM_CLOSE that would destroy the window whose boxes the
        // shutdown still reads.
        EndAfterFault();
        return 0;
    }
}

}  // namespace wrax
