#include "help_window.h"

#include <utility>

#include "control_ids.h"
#include "dpi.h"
#include "resource_ids.h"
#include "texts.h"
#include "window_class.h"
#include "window_classes.h"

namespace wrax {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kOuterWidthTwips = 4455;
constexpr int kOuterHeightTwips = 4695;
constexpr TwipsRect kTextBoxTwips = {120, 120, 4125, 4065};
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
    SetWindowPos(window_, nullptr, GetSystemMetrics(SM_CXSCREEN) - width, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    background_.Reset(CreateSolidBrush(kPaleYellow));
    CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", FormatHelpText().c_str(),
                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 0,
                    0, 0, 0, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(txtHelp)),
                    instance_, nullptr);
    ApplyDpi(dpi);
}

// The suggested rectangle gives the place; the size comes from the twips at the new DPI.
void HelpWindow::Form_DpiChanged(UINT dpi, const RECT& suggested) {
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(dpi);
}

// Size, font, text box and icons for the given DPI.
void HelpWindow::ApplyDpi(UINT dpi) {
    SetWindowPos(window_, nullptr, 0, 0, TwipsToPixels(kOuterWidthTwips, dpi),
                 TwipsToPixels(kOuterHeightTwips, dpi), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window takes the new font and icons before the old ones are deleted.
    OwnedFont font = CreateUiFont(dpi, false);
    HWND text = GetDlgItem(window_, txtHelp);
    SendMessageA(text, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
    MoveToTwips(text, kTextBoxTwips, dpi);
    font_ = std::move(font);

    OwnedIcon bigIcon = LoadIconOfSize(instance_, IDI_HELP, SystemMetricForDpi(SM_CXICON, dpi));
    OwnedIcon smallIcon = LoadIconOfSize(instance_, IDI_HELP, SystemMetricForDpi(SM_CXSMICON, dpi));
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.Get()));
    SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.Get()));
    bigIcon_ = std::move(bigIcon);
    smallIcon_ = std::move(smallIcon);
}

LRESULT HelpWindow::txtHelp_CtlColor(HDC dc) {
    SetBkColor(dc, kPaleYellow);
    return reinterpret_cast<LRESULT>(background_.Get());
}

void HelpWindow::Form_Destroy() {
    window_ = nullptr;
    font_.Reset();
    background_.Reset();
    bigIcon_.Reset();
    smallIcon_.Reset();
}

LRESULT HelpWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    switch (message) {
        case WM_CTLCOLORSTATIC:
            if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == txtHelp) {
                return txtHelp_CtlColor(reinterpret_cast<HDC>(wParam));
            }
            break;
        case WM_DPICHANGED:
            Form_DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_NCDESTROY:
            Form_Destroy();
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace wrax
