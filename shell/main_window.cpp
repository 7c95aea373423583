#include "main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <utility>

#include "about_box.h"
#include "ansi_text.h"
#include "control_ids.h"
#include "dpi.h"
#include "late_bound.h"
#include "platform.h"
#include "resource_ids.h"
#include "single_instance.h"
#include "test_hooks.h"
#include "texts.h"
#include "window_class.h"
#include "window_classes.h"

namespace wrax {

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
constexpr SIZE kClientTwips = {7005, 2640};

// The window's own, from its creation to its end: a tick after the shutdown writes nothing.
constexpr UINT_PTR kRefreshTimerId = 1;
constexpr UINT_PTR kModalPollTimerId = 2;
// Often enough that a change is acted on about as soon as the program's own loop would.
constexpr UINT kModalPollMs = 200;

constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOTIFY;
constexpr DWORD kEdit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefaultButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kFrame = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
// SS_NOTIFY: the emblem's tooltip needs its mouse messages.
constexpr DWORD kPicture = WS_CHILD | WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL | SS_NOTIFY;
constexpr DWORD kMultiLineLabel = WS_CHILD | WS_VISIBLE | SS_LEFT;

struct ControlSpec {
    ControlId id;
    const char* className;
    DWORD style;
    DWORD exStyle;
    ControlId container;  // 0: the window itself
    TwipsRect twips;      // within the container
    bool bold;
    const char* text;     // nullptr: the controller fills it at startup
    const char* tooltip;  // empty: set as the program runs
};

constexpr ControlId kWindow = ControlId(0);

// In tab order, which is the order of their ids: controls are created in this order, which is the
// order Tab moves in.
// clang-format off
constexpr std::array<ControlSpec, 16> kControls = {{
    // id          class     style                  exStyle           container  twips                     bold   text              tooltip
    {fraSetup,          "BUTTON", kFrame,                0,                kWindow, {120, 120, 2925, 2415},  true,  "Setup",          nullptr},
    {labPrefix,          "STATIC", kLabel,                0,                fraSetup,  {120, 390, 615, 255},    false, "Prefix:",        "This text is inserted before the format setting for filenames."},
    {txtPrefix,       "EDIT",   kEdit,                 WS_EX_CLIENTEDGE, fraSetup,  {735, 360, 2055, 285},   false, nullptr,          "This text is inserted before the format setting for filenames."},
    {labFormat,          "STATIC", kLabel,                0,                fraSetup,  {120, 735, 615, 255},    false, "Format:",        "Specifies how demo filenames are composed."},
    {txtFormat,       "EDIT",   kEdit,                 WS_EX_CLIENTEDGE, fraSetup,  {735, 705, 1575, 285},   false, nullptr,          "Specifies how demo filenames are composed."},
    {cmdFormat,       "BUTTON", kButton,               0,                fraSetup,  {2415, 705, 375, 285},   false, "?",              "Click here for help on changing the demo filename format."},
    {imgQuake2,       "STATIC", kPicture,              0,                fraSetup,  {120, 1200, 480, 480},   false, nullptr,          ""},
    {txtQuake2,       "EDIT",   kEdit | ES_READONLY,   WS_EX_CLIENTEDGE, fraSetup,  {735, 1305, 1575, 285},  false, nullptr,          "Shows the folder where Wrax thinks Quake 2 is installed."},
    {cmdQuake2,       "BUTTON", kButton,               0,                fraSetup,  {2415, 1305, 375, 285},  false, "...",            "Lets you specify your Quake 2 folder."},
    {imgQuake3,       "STATIC", kPicture,              0,                fraSetup,  {120, 1800, 480, 480},   false, nullptr,          ""},
    {txtQuake3,       "EDIT",   kEdit | ES_READONLY,   WS_EX_CLIENTEDGE, fraSetup,  {735, 1905, 1575, 285},  false, nullptr,          "Shows the folder where Wrax thinks Quake 3 is installed."},
    {cmdQuake3,       "BUTTON", kButton,               0,                fraSetup,  {2415, 1905, 375, 285},  false, "...",            "Lets you specify your Quake 3 folder."},
    {fraInfo,          "BUTTON", kFrame,                0,                kWindow, {3165, 120, 3735, 2415}, true,  "Info",           nullptr},
    {labInstructions, "STATIC", kMultiLineLabel,       0,                fraInfo,  {120, 315, 3585, 1455},  false, nullptr,          nullptr},
    {cmdReady,        "BUTTON", kDefaultButton,        0,                fraInfo,  {120, 1920, 2295, 375},  true,  "Ready To Play!", "Tells Wrax that you're ready to start a game."},
    {cmdAbout,        "BUTTON", kButton,               0,                fraInfo,  {2520, 1920, 1095, 375}, false, "About Wrax",     "Shows author and copyright info about Wrax."},
}};
// clang-format on

constexpr bool InIdOrder() {
    for (size_t i = 0; i < kControls.size(); ++i) {
        if (kControls[i].id != fraSetup + static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(InIdOrder(), "a control's row is found by its id");

const ControlSpec& RowOf(ControlId id) {
    return kControls[static_cast<size_t>(id - fraSetup)];
}

// The control's rectangle in the window's client area.
TwipsRect WindowTwips(const ControlSpec& row) {
    TwipsRect twips = row.twips;
    if (row.container != kWindow) {
        twips.x += RowOf(row.container).twips.x;
        twips.y += RowOf(row.container).twips.y;
    }
    return twips;
}

// Which controls belong to which game, and its emblem.
struct GameControls {
    ControlId folderBox;
    ControlId picture;
    int emblem;
};

// In the order of kGames.
constexpr std::array<GameControls, kGameCount> kGameControls = {{
    {txtQuake2, imgQuake2, IDI_QUAKE2},
    {txtQuake3, imgQuake3, IDI_QUAKE3},
}};

// How an emblem is drawn in each EmblemLook, in its order: the warning sign is small enough to
// leave most of the game's number in sight.
constexpr std::array<IconMarks, 3> kEmblemLooks = {{{.greyed = true}, {}, {.signPercent = 46}}};

// The notification-area icon, the program's, in the order of IconLook.
constexpr std::array<IconMarks, 2> kTrayLooks = {{{}, {.signPercent = 62}}};

// Run elevated, the window would get no message from a process of a lower integrity level
// (UIPI): neither Explorer's "TaskbarCreated" nor a second start's. The call is Windows 7's.
void LetThroughFromAnyProgram(HWND window, UINT message) {
    auto changeFilter = LateBound().changeWindowMessageFilterEx;
    if (changeFilter != nullptr && message != 0) {
        changeFilter(window, message, MSGFLT_ALLOW, nullptr);
    }
}

size_t IndexOf(IconLook look) {
    return static_cast<size_t>(look);
}

// The window's outer size for a client area of the layout's size at this DPI.
SIZE OuterSize(UINT dpi) {
    return OuterSizeForClient(TwipsToPixels(kClientTwips.cx, dpi),
                              TwipsToPixels(kClientTwips.cy, dpi), kStyle, kExStyle, dpi);
}

// Where a window of that outer size is centred on the primary screen.
POINT CentreOnScreen(SIZE outer) {
    return {(GetSystemMetrics(SM_CXSCREEN) - outer.cx) / 2,
            (GetSystemMetrics(SM_CYSCREEN) - outer.cy) / 2};
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, Controller& controller, HelpWindow& help)
    : instance_(instance), controller_(controller), help_(help) {}

bool MainWindow::Register(HINSTANCE instance) {
    return RegisterWindowClass(instance, kMainWindowClass, ForwardToObject<MainWindow>, IDI_WRAX);
}

bool MainWindow::Create() {
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
    startAgain_ = RegisterWindowMessageA(kStartAgainMessage);
    // Made at its place and size at once, for the screen's DPI: a window made elsewhere and
    // moved before it is shown can still be seen where it was made.
    const UINT screenDpi = ScreenDpi();
    const SIZE outer = OuterSize(screenDpi);
    const POINT centre = CentreOnScreen(outer);
    window_ = CreateWindowExA(kExStyle, kMainWindowClass, kMainWindowCaption, kStyle, centre.x,
                              centre.y, outer.cx, outer.cy, nullptr, nullptr, instance_, this);
    if (window_ == nullptr) {
        return false;
    }
    LetThroughFromAnyProgram(window_, taskbarCreated_);
    LetThroughFromAnyProgram(window_, startAgain_);
    CreateControls();
    UINT dpi = WindowDpi(window_);
    ApplyDpi(dpi);
    FitClientArea(dpi);
    // Another DPI than the screen's, or a frame other than computed: centred again, still hidden.
    RECT frame = {};
    GetWindowRect(window_, &frame);
    const POINT place = CentreOnScreen({frame.right - frame.left, frame.bottom - frame.top});
    if (place.x != frame.left || place.y != frame.top) {
        SetWindowPos(window_, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetIconLook(IconLook::Normal, IconTip({}));
    if (SetTimer(window_, kRefreshTimerId, test_hooks::RefreshIntervalMs(kRefreshIntervalMs),
                 nullptr) == 0) {
        // Nothing was written yet: there is nothing for the shutdown to do.
        DestroyWindow(window_);
        return false;
    }
    controller_.Form_Load();
    return true;
}

void MainWindow::CreateControls() {
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0,
                               0, 0, 0, window_, nullptr, instance_, nullptr);
    for (const ControlSpec& row : kControls) {
        HWND control = CreateWindowExA(
            row.exStyle, row.className, row.text, row.style, 0, 0, 0, 0, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance_, nullptr);
        if (control != nullptr && row.tooltip != nullptr && tooltip_ != nullptr) {
            TOOLINFOA tool = ToolFor(control);
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.lpszText = const_cast<char*>(row.tooltip);
            SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

TOOLINFOA MainWindow::ToolFor(HWND control) const {
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    return tool;
}

void MainWindow::SetTooltip(ControlId id, const std::string& text) {
    // A pass every ten seconds in the notification area costs the tooltip control nothing.
    if (!IsWindowVisible(window_)) {
        auto kept = std::find_if(hiddenTips_.begin(), hiddenTips_.end(),
                                 [&](const auto& tip) { return tip.first == id; });
        if (kept == hiddenTips_.end()) {
            hiddenTips_.emplace_back(id, text);
        } else {
            kept->second = text;
        }
        return;
    }
    TOOLINFOA tool = ToolFor(GetDlgItem(window_, id));
    tool.lpszText = const_cast<char*>(text.c_str());
    SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Fonts, places, pictures and icons for the given DPI, from the twips of the table.
void MainWindow::ApplyDpi(UINT dpi) {
    // The controls take the new fonts before the old ones are deleted.
    OwnedFont font = CreateUiFont(dpi, false);
    OwnedFont boldFont = CreateUiFont(dpi, true);
    for (const ControlSpec& row : kControls) {
        HWND control = GetDlgItem(window_, row.id);
        SendMessageA(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(row.bold ? boldFont.Get() : font.Get()), FALSE);
        MoveToTwips(control, WindowTwips(row), dpi);
    }
    font_ = std::move(font);
    boldFont_ = std::move(boldFont);
    dpi_ = dpi;
    // Tooltip lines wrap at the window's width: a long path or Windows' error text takes a few.
    SendMessageA(tooltip_, TTM_SETMAXTIPWIDTH, 0, TwipsToPixels(kClientTwips.cx, dpi));
    ShowFolderEnds();
    for (size_t game = 0; game < kGameControls.size(); ++game) {
        ShowEmblem(game);
    }
    LoadWindowIcons(dpi);
}

// The icon of the game's current state, at the size the picture has at the window's DPI.
void MainWindow::ShowEmblem(size_t game) {
    const GameControls& controls = kGameControls[game];
    OwnedIcon picture = LoadIconOfSize(instance_, controls.emblem,
                                       kEmblemLooks[static_cast<size_t>(emblemLooks_[game])],
                                       TwipsToPixels(RowOf(controls.picture).twips.width, dpi_));
    SendDlgItemMessageA(window_, controls.picture, STM_SETIMAGE, IMAGE_ICON,
                        reinterpret_cast<LPARAM>(picture.Get()));
    emblems_[game] = std::move(picture);
}

// The title bar's, the task switcher's and the notification area's icons, each in the size
// drawn for this DPI.
void MainWindow::LoadWindowIcons(UINT dpi) {
    // The window and the shell take the new icons before the old ones are destroyed.
    OwnedIcon bigIcon = LoadIconOfSize(instance_, IDI_WRAX, SystemMetricForDpi(SM_CXICON, dpi));
    std::array<OwnedIcon, kTrayLooks.size()> trayIcons;
    for (size_t i = 0; i < kTrayLooks.size(); ++i) {
        trayIcons[i] = LoadIconOfSize(instance_, IDI_WRAX, kTrayLooks[i],
                                      SystemMetricForDpi(SM_CXSMICON, dpi));
    }
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon.Get()));
    SendMessageA(window_, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(trayIcons[IndexOf(IconLook::Normal)].Get()));
    tray_.ChangeIcon(trayIcons[IndexOf(iconLook_)].Get());
    bigIcon_ = std::move(bigIcon);
    trayIcons_ = std::move(trayIcons);
}

// Sizes the window so that its client area is exactly the layout's at this DPI.
void MainWindow::FitClientArea(UINT dpi) {
    const SIZE client = {TwipsToPixels(kClientTwips.cx, dpi), TwipsToPixels(kClientTwips.cy, dpi)};
    const SIZE outer = OuterSize(dpi);
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The frame drawn may differ from the one computed: a window manager's, or one still at the
    // old DPI while the DPI change is under way. Correct by what is measured.
    RECT actual = {};
    if (GetClientRect(window_, &actual) &&
        (actual.right != client.cx || actual.bottom != client.cy)) {
        SetWindowPos(window_, nullptr, 0, 0, outer.cx + client.cx - actual.right,
                     outer.cy + client.cy - actual.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// Scrolls each folder box to the end of its text: of a long folder, the last folders are the
// part that tells which it is.
void MainWindow::ShowFolderEnds() {
    for (const GameControls& controls : kGameControls) {
        HWND box = GetDlgItem(window_, controls.folderBox);
        LPARAM end = GetWindowTextLengthA(box);
        SendMessageA(box, EM_SETSEL, static_cast<WPARAM>(end), end);
        SendMessageA(box, EM_SCROLLCARET, 0, 0);
    }
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    switch (message) {
        case WM_ACTIVATE:
            Form_Activate(wParam, reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_COMMAND:
            RouteCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kRefreshTimerId) {
                controller_.tmrMakeConfig_Timer();
            } else if (wParam == kModalPollTimerId && modalPoll_ != nullptr) {
                modalPoll_->ModalLoop_Tick();
            }
            return 0;
        case DM_GETDEFID:
            return MAKELRESULT(DefaultButton(), DC_HASDEFID);
        case TrayIcon::kCallbackMessage:
            Icon_Event(wParam, lParam);
            return 0;
        case WM_DPICHANGED:
            Form_DpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_CLOSE:
            controller_.Form_Unload();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            // The process may end as soon as this returns: shut down completely first.
            if (wParam) {
                controller_.Form_Unload();
            }
            return 0;
        case WM_DESTROY:
            Form_Destroy();
            return 0;
        case WM_NCDESTROY:
            window_ = nullptr;
            break;
        default:
            if (message == taskbarCreated_ && message != 0) {
                Taskbar_Created();
                return 0;
            }
            if (message == startAgain_ && message != 0) {
                controller_.App_StartAgain();
                return 0;
            }
            if (test_hooks::HandleMessage(message, wParam)) {
                return 0;
            }
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Explorer restarted and forgot the icon. Only a hidden window needs it to be reached; a shown
// one gets it again at the next Ready.
void MainWindow::Taskbar_Created() {
    if (IsWindowVisible(window_)) {
        tray_.Forget();
    } else {
        tray_.Recreate();
    }
}

// Selecting the icon restores, asking for its menu offers it, as the shell's own icons do; moving
// over the icon or pressing a button does nothing.
void MainWindow::Icon_Event(WPARAM wParam, LPARAM lParam) {
    const TrayIcon::Request request = tray_.Read(wParam, lParam);
    switch (request.kind) {
        case TrayIcon::Request::Kind::Select:
            controller_.Icon_Select();
            break;
        case TrayIcon::Request::Kind::Menu:
            controller_.Icon_ContextMenu({request.at.x, request.at.y});
            break;
        case TrayIcon::Request::Kind::None:
            break;
    }
}

void MainWindow::Form_Activate(WPARAM state, HWND other) {
    if (LOWORD(state) == WA_INACTIVE) {
        HWND focus = GetFocus();
        savedFocus_ = IsChild(window_, focus) ? focus : nullptr;
        return;
    }
    if (focusReadyOnActivate_ || (other != nullptr && other == help_.Handle())) {
        focusReadyOnActivate_ = false;
        controller_.Form_Activate();
    } else {
        SetFocus(savedFocus_ != nullptr ? savedFocus_ : GetDlgItem(window_, cmdReady));
    }
}

// Hands a control's click or change to its handler, here or in the controller.
void MainWindow::RouteCommand(int id, WORD code) {
    if (code == BN_CLICKED) {
        switch (id) {
            case cmdReady:
                controller_.cmdReady_Click();
                break;
            case cmdFormat:
                cmdFormat_Click();
                break;
            case cmdAbout:
                cmdAbout_Click();
                break;
            case cmdQuake2:
                controller_.cmdQuake2_Click();
                break;
            case cmdQuake3:
                controller_.cmdQuake3_Click();
                break;
        }
    } else if (code == EN_CHANGE) {
        switch (id) {
            case txtPrefix:
                controller_.txtPrefix_Change();
                break;
            case txtFormat:
                controller_.txtFormat_Change();
                break;
        }
    }
}

void MainWindow::cmdFormat_Click() {
    help_.Show();
}

void MainWindow::cmdAbout_Click() {
    RunModal([this] { ShowAbout(window_); });
}

// A timer, as WM_ENTERIDLE does not serve: a message box's loop sends none under Wine.
void MainWindow::RunModal(const std::function<void()>& show) {
    bool polled =
        modalPoll_ != nullptr && SetTimer(window_, kModalPollTimerId, kModalPollMs, nullptr) != 0;
    show();
    if (polled) {
        KillTimer(window_, kModalPollTimerId);
    }
}

// The suggested rectangle scales the whole window linearly, but the title bar does not scale so:
// take only its place, and size the window from the client area.
void MainWindow::Form_DpiChanged(UINT dpi, const RECT& suggested) {
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ApplyDpi(dpi);
    FitClientArea(dpi);
}

// What Enter presses, as in a dialog: a focused push button, otherwise "Ready To Play!".
int MainWindow::DefaultButton() const {
    HWND focus = GetFocus();
    if (IsChild(window_, focus) &&
        (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON) != 0) {
        return GetDlgCtrlID(focus);
    }
    return cmdReady;
}

void MainWindow::Form_Destroy() {
    KillTimer(window_, kRefreshTimerId);
    // The shell would keep showing a dead program's icon until the mouse passes over it.
    tray_.Remove();
    PostQuitMessage(0);
}

std::string MainWindow::ControlText(int id) {
    HWND control = GetDlgItem(window_, id);
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void MainWindow::SetControlText(int id, const std::string& text) {
    SetDlgItemTextA(window_, id, text.c_str());
}

void MainWindow::SetInstructions(const std::string& text) {
    SetControlText(labInstructions, text);
}

NameBoxes MainWindow::ReadNameBoxes() {
    return {ControlText(txtPrefix), ControlText(txtFormat)};
}

void MainWindow::SetPrefix(const std::string& text) {
    SetControlText(txtPrefix, text);
}

void MainWindow::SetFormat(const std::string& text) {
    SetControlText(txtFormat, text);
}

void MainWindow::SetFolderBox(const GameInfo& game, const std::string& text) {
    const GameControls& controls = kGameControls[IndexOf(game)];
    SetControlText(controls.folderBox, text);
    SetTooltip(controls.folderBox, Cat({RowOf(controls.folderBox).tooltip, "\r\n", text}));
    ShowFolderEnds();
}

void MainWindow::FocusReady() {
    SetFocus(GetDlgItem(window_, cmdReady));
}

void MainWindow::SetNamePreview(const std::string& name) {
    for (ControlId box : {txtPrefix, txtFormat}) {
        SetTooltip(box, Cat({RowOf(box).tooltip, "\r\n", NamePreviewLine(name)}));
    }
}

void MainWindow::ShowGameState(const GameInfo& game, EmblemLook look,
                               const std::string& description) {
    size_t index = IndexOf(game);
    // Every pass reports the look: the picture is only loaded again when it changed.
    if (emblemLooks_[index] != look) {
        emblemLooks_[index] = look;
        ShowEmblem(index);
    }
    SetTooltip(kGameControls[index].picture, description);
}

void MainWindow::AddIcon() {
    tray_.Add(window_);
}

void MainWindow::RemoveIcon() {
    tray_.Remove();
}

void MainWindow::SetIconLook(IconLook look, const std::string& tip) {
    iconLook_ = look;
    tray_.SetLook(trayIcons_[IndexOf(look)].Get(), tip);
}

IconChoice MainWindow::ChooseFromIconMenu(const IconMenu& menu, ScreenPoint at) {
    // The menu runs a message loop of its own, as the About message does.
    IconChoice choice = {IconCommand::None, 0};
    RunModal([&] { choice = TrayIcon::ChooseFromMenu(window_, menu, {at.x, at.y}); });
    return choice;
}

void MainWindow::ShowMain() {
    focusReadyOnActivate_ = true;
    ShowWindow(window_, SW_SHOW);
    for (const auto& [id, text] : std::exchange(hiddenTips_, {})) {
        SetTooltip(id, text);
    }
    SetForegroundWindow(window_);
    if (GetActiveWindow() == window_ && focusReadyOnActivate_) {
        // Already the active window: no activation will come to move the focus.
        focusReadyOnActivate_ = false;
        controller_.Form_Activate();
    }
}

void MainWindow::HideMain() {
    ShowWindow(window_, SW_HIDE);
}

void MainWindow::SetMainNormal() {
    if (IsIconic(window_)) {
        ShowWindow(window_, SW_RESTORE);
    }
}

void MainWindow::Destroy() {
    DestroyWindow(window_);
}

}  // namespace wrax
