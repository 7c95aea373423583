// The format help window: the demo-name tokens on pale yellow, in the screen's top right corner.
#pragma once

#include <windows.h>

#include "scoped_handle.h"

namespace wrax {

class HelpWindow {
  public:
    explicit HelpWindow(HINSTANCE instance) : instance_(instance) {}
    ~HelpWindow();
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    static bool Register(HINSTANCE instance);

    // Opens the window, or brings the open one to the front: there is never more than one.
    void Show();
    bool IsVisible() const;
    void Close();
    HWND Handle() const { return window_; }

    void Attach(HWND window) { window_ = window; }
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void Form_Load();
    void Form_DpiChanged(UINT dpi, const RECT& suggested);
    void ApplyDpi(UINT dpi);
    LRESULT txtHelp_CtlColor(HDC dc);
    void Form_Destroy();

    HINSTANCE instance_;
    HWND window_ = nullptr;
    OwnedFont font_;
    OwnedBrush background_;
    OwnedIcon bigIcon_;
    OwnedIcon smallIcon_;
};

}  // namespace wrax
