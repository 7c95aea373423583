// What every window class of the program shares: registration, and a window procedure that
// hands each message to the C++ object that created the window.
#pragma once

#include <windows.h>

namespace wrax {

bool RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, int iconId);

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
    return self != nullptr ? self->HandleMessage(message, wParam, lParam)
                           : DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace wrax
