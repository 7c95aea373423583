#include "help_window.h"

#include "control_ids.h"
#include "dpi.h"
#include "resource_ids.h"
#include "texts.h"
#include "window_class.h"

namespace wrax {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kOuterWidthTwips = 4455;
constexpr int kOuterHeightTwips = 4695;
constexpr RECT kTextBoxTwips = {120, 120, 120 + 4125, 120 + 4065};
constexpr COLORREF kPaleYellow = RGB(255, 255, 128);

}  // namespace

HelpWindow::~HelpWindow() {
    Close();
}

bool HelpWindow::Register(HINSTANCE instance) {
    return RegisterWindowClass(instance, kHelpWindowClass, ForwardToObject<HelpWindow>, IDI_HELP);
}

void HelpWindow::Show() {
    if (window_ == nullptr) {
        window_ = CreateWindowExA(0, kHelpWindowClass, kHelpWindowCaption, kStyle, 0, 0, 0, 0,
                                  nullptr, nullptr, instance_, this);
        if (window_ == nullptr) {
            return;
        }
        Form_Load();
    }
    ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(window_);
}

bool HelpWindow::IsVisible() const {
    return window_ != nullptr && IsWindowVisible(window_);
}

void HelpWindow::Close() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
}

void HelpWindow::Form_Load() {
    UINT dpi = WindowDpi(window_);
    int width = TwipsToPixels(kOuterWidthTwips, dpi);
    int height = TwipsToPixels(kOuterHeightTwips, dpi);
    SetWindowPos(window_, nullptr, GetSystemMetrics(SM_CXSCREEN) - width, 0, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    font_ = CreateUiFont(dpi, false);
    background_ = CreateSolidBrush(kPaleYellow);
    HWND text = CreateWindowExA(
        WS_EX_CLIENTEDGE, "EDIT", FormatHelpText().c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY,
        TwipsToPixels(kTextBoxTwips.left, dpi), TwipsToPixels(kTextBoxTwips.top, dpi),
        TwipsToPixels(kTextBoxTwips.right - kTextBoxTwips.left, dpi),
        TwipsToPixels(kTextBoxTwips.bottom - kTextBoxTwips.top, dpi), window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(txtHelp)), instance_, nullptr);
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

LRESULT HelpWindow::txtHelp_CtlColor(HDC dc) {
    SetBkColor(dc, kPaleYellow);
    return reinterpret_cast<LRESULT>(background_);
}

void HelpWindow::Form_Destroy() {
    window_ = nullptr;
    DeleteObject(font_);
    DeleteObject(background_);
    font_ = nullptr;
    background_ = nullptr;
}

LRESULT HelpWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    switch (message) {
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == txtHelp) {
                return txtHelp_CtlColor(reinterpret_cast<HDC>(wParam));
            }
            break;
        case WM_NCDESTROY:
            Form_Destroy();
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace wrax
