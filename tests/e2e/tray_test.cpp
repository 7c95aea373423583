// The notification-area icon: one at most, of version 4 where the shell takes it; selecting it
// brings the window back, asking for its menu offers one that shows the window, opens the demos
// folder or one of the recent demos, starts the program with Windows or ends it. Its tip names the
// last demo and what it holds.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>

#include "control_ids.h"
#include "demo_data.h"
#include "demo_name.h"
#include "platform.h"
#include "test_hooks.h"
#include "tray_icon.h"
#include "wrax_app.h"

#include <psapi.h>

namespace wrax::e2e {
namespace {

// The icon windows that are not among `others`.
std::vector<HWND> IconWindowsBut(const std::vector<HWND>& others) {
    std::vector<HWND> ours;
    for (HWND icon : TrayIconWindows()) {
        if (std::find(others.begin(), others.end(), icon) == others.end()) {
            ours.push_back(icon);
        }
    }
    return ours;
}

// A click on Wine's window for an icon, at (5, 5) in it: the button's press, then its release.
void ClickIconWindow(HWND icon, UINT down, UINT up) {
    PostMessageA(icon, down, 0, MAKELPARAM(5, 5));
    PostMessageA(icon, up, 0, MAKELPARAM(5, 5));
}

class TrayIcon : public WraxApp {
  protected:
    // What the shell sends about a version-4 icon: `event` in lParam's low word, the icon's id
    // in its high word, the place in wParam.
    void Tell(UINT event) const {
        SendTo(main_, wrax::TrayIcon::kCallbackMessage, MAKEWPARAM(kIconPlace.x, kIconPlace.y),
               MAKELPARAM(event, wrax::TrayIcon::kId));
    }
    bool MenuShown() const {
        for (HWND menu : OwnWindows("#32768")) {
            if (IsWindowVisible(menu)) {
                return true;
            }
        }
        return false;
    }
    // The icon clicked with the right button, then `key` pressed in its menu: an item's access
    // key or Escape. True once the menu has closed. `items`, when given, gets what the menu
    // offered, as the menu probe reads it.
    bool ChooseInMenu(WORD key, std::string* items = nullptr) const {
        return ChooseInMenu(std::vector<WORD>{key}, items);
    }
    // The same with `keys` pressed in turn: the menu opened with the keyboard, a submenu's access
    // key opens it with its first item selected, and the next key acts in it.
    bool ChooseInMenu(const std::vector<WORD>& keys, std::string* items) const {
        // Sent from a thread of its own: the program does not return from the click until the
        // menu is closed.
        std::thread click([this] { IconEvent(WM_RBUTTONUP); });
        HWND menu = WaitForOwnWindow("#32768");
        EXPECT_NE(menu, nullptr) << "no menu";
        if (items != nullptr) {
            *items = RunProbe(WRAX_MENU_PROBE_PATH);
        }
        for (WORD key : keys) {
            PostMessageA(menu, WM_KEYDOWN, key, 1);
            PostMessageA(menu, WM_KEYUP, key, 0xC0000001);
        }
        click.join();
        return WaitUntil([&] { return !MenuShown(); });
    }
    std::string MenuItems() const {
        std::string items;
        EXPECT_TRUE(ChooseInMenu(VK_ESCAPE, &items));
        return items;
    }
    // Ready done, not only the icon shown: the shell shows it before the program asks for its
    // version.
    bool GetToTray() const {
        Click(cmdReady);
        return WaitUntil([&] { return !MainVisible() && IconShown(); }) && CaughtUp();
    }
    // Started and taken to the notification area: Wine's window for the program's icon, the one
    // that came; nullptr when not one alone came.
    HWND StartAndGetToTray() {
        const std::vector<HWND> others = TrayIconWindows();
        if (!Start() || !GetToTray()) {
            return nullptr;
        }
        const std::vector<HWND> ours = IconWindowsBut(others);
        return ours.size() == 1 ? ours[0] : nullptr;
    }
    // A right click on Wine's window for the icon, with the mouse elsewhere: the menu opens at
    // the place Wine tells under version 4, Escape closes it, and no other menu follows.
    void CheckMenuOpensAtTheIcon(HWND icon) const {
        // The window manager places Wine's tray window a moment after a first icon shows it:
        // the place is taken once it has stayed for eight looks, 200 ms.
        POINT anchor = {};
        POINT last = {-1, -1};
        int still = 0;
        ASSERT_TRUE(WaitUntil([&] {
            anchor = {5, 5};
            ClientToScreen(icon, &anchor);
            still = anchor.x == last.x && anchor.y == last.y ? still + 1 : 0;
            last = anchor;
            return still == 8;
        }));
        const POINT mouse = {GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
        ASSERT_TRUE(SetCursorPos(mouse.x, mouse.y));
        ASSERT_GT(std::abs(anchor.x - mouse.x) + std::abs(anchor.y - mouse.y), 20);

        ClickIconWindow(icon, WM_RBUTTONDOWN, WM_RBUTTONUP);
        HWND menu = WaitForOwnWindow("#32768");
        ASSERT_NE(menu, nullptr) << "no menu";
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(menu) != FALSE; }));
        RECT placed = {};
        ASSERT_TRUE(GetWindowRect(menu, &placed));
        // Dropped to the right and down from the place, unless the screen's edge turns it.
        EXPECT_TRUE(placed.left == anchor.x || placed.right == anchor.x) << placed.left;
        EXPECT_TRUE(placed.top == anchor.y || placed.bottom == anchor.y) << placed.top;
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageA(menu, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        ASSERT_TRUE(WaitUntil([&] { return !MenuShown(); }));
        ASSERT_TRUE(CaughtUp());
        EXPECT_FALSE(MenuShown()) << "a second menu after the first";
        EXPECT_FALSE(MainVisible());
        EXPECT_TRUE(IconShown());
    }
};

// What a restarted Explorer does: it has forgotten every icon, and tells every top-level window.
void RestartExplorer(HWND owner) {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = owner;
    icon.uID = wrax::TrayIcon::kId;
    Shell_NotifyIconA(NIM_DELETE, &icon);
    SendNotifyMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
}

TEST_F(TrayIcon, ReadyKeepsOneIconAndClickingItRestoresTheWindow) {
    const std::vector<HWND> others = TrayIconWindows();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(IconShown()) << "no icon after startup";

    // The second click reaches the hidden window.
    Click(cmdReady);
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
    ASSERT_TRUE(CaughtUp());
    EXPECT_TRUE(IconShown());
    std::vector<HWND> ours = IconWindowsBut(others);
    ASSERT_EQ(ours.size(), 1u) << "icons in the notification area";

    ClickIconWindow(ours[0], WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }));
    EXPECT_EQ(TrayIconWindows().size(), others.size());
}

// Under version 4 the shell tells every mouse message and, after a released button, what it
// means: only the meaning is acted on, so a click is not handled twice.
TEST_F(TrayIcon, OnlyASelectionRestoresAndNoMouseMessageAloneOpensTheMenu) {
    struct Event {
        const char* what;
        UINT event;
        bool restores;
    };
    const Event events[] = {
        {"move", WM_MOUSEMOVE, false},
        {"left press", WM_LBUTTONDOWN, false},
        {"left release", WM_LBUTTONUP, false},
        {"left double click", WM_LBUTTONDBLCLK, false},
        {"right press", WM_RBUTTONDOWN, false},
        {"right release", WM_RBUTTONUP, false},
        {"right double click", WM_RBUTTONDBLCLK, false},
        {"a click", NIN_SELECT, true},
        {"Space or Enter", NIN_KEYSELECT, true},
    };
    ASSERT_TRUE(Start());
    for (const Event& event : events) {
        SCOPED_TRACE(event.what);
        if (MainVisible()) {
            ASSERT_TRUE(GetToTray());
        }
        Tell(event.event);
        if (event.restores) {
            EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }));
        } else {
            ASSERT_TRUE(CaughtUp());
            EXPECT_FALSE(MainVisible());
            EXPECT_TRUE(IconShown());
            EXPECT_FALSE(MenuShown());
        }
    }
}

// Enter on a version-4 icon selects it twice: the window comes back once and stays.
TEST_F(TrayIcon, EntersTwoSelectionsRestoreTheWindowOnce) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetToTray());
    Tell(NIN_KEYSELECT);
    Tell(NIN_KEYSELECT);
    ASSERT_TRUE(CaughtUp());
    EXPECT_TRUE(MainVisible());
    EXPECT_FALSE(IconShown());
    EXPECT_EQ(GetForegroundWindow(), main_);
}

// Wine's own notification area, clicked as a user would: it tells a version-4 icon NIN_SELECT
// and WM_CONTEXTMENU after the released buttons, with the icon's place in screen pixels
// (wine-mirror/wine programs/explorer/systray.c tray_icon_wndproc, notify_owner). The menu opens
// there, not at the mouse.
TEST_F(TrayIcon, ClicksInWinesNotificationAreaOpenTheMenuAtTheIconAndRestore) {
    const HWND icon = StartAndGetToTray();
    ASSERT_NE(icon, nullptr) << "no icon of ours in the notification area";
    CheckMenuOpensAtTheIcon(icon);
    ClickIconWindow(icon, WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }));
}

// The tip holds all the icon's full record holds, more than its first form's 63 characters.
TEST_F(TrayIcon, TheTipNamesTheLastDemoWhole) {
    refreshIntervalMs_ = 600000;
    temp_.MakeFolder("q3\\baseq3\\demos");
    const HWND icon = StartAndGetToTray();
    ASSERT_NE(icon, nullptr) << "no icon of ours in the notification area";
    EXPECT_EQ(TipOf(icon), "Wrax");

    SpoilScripts(kSpoilt);
    Write("q3\\baseq3\\demos\\the_final_of_the_spring_cup_between_two_clans_on_q3dm17.dm_68", "");
    ASSERT_TRUE(WaitForRewrite(kSpoilt)) << "the demo was not seen";
    const std::string tip =
        "Wrax\nLast demo: the_final_of_the_spring_cup_between_two_clans_on_q3dm17.dm_68";
    EXPECT_TRUE(WaitUntil([&] { return TipOf(icon) == tip; })) << TipOf(icon);
}

TEST_F(TrayIcon, RightClickOffersShowAndExitOrNothingWhenDismissed) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetToTray());

    // Escape closes the menu and nothing else happens.
    ASSERT_TRUE(ChooseInMenu(VK_ESCAPE));
    ASSERT_TRUE(CaughtUp());
    EXPECT_FALSE(MainVisible());
    EXPECT_TRUE(IconShown());

    ASSERT_TRUE(ChooseInMenu('S'));
    EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); })) << "Show Wrax";

    // Exit ends the program as the close button does: settings saved, start scripts idle.
    ASSERT_TRUE(GetToTray());
    Type(txtPrefix, "menu_");
    ChooseInMenu('X');
    ASSERT_TRUE(WaitForExit()) << "Exit did not end the program";
    EXPECT_NE(Read("wrax.ini").find("\r\nNamePrefix=menu_\r\n"), std::string::npos);
    for (const GameSetup& game : Games()) {
        EXPECT_EQ(StartScript(game), IdleScriptFile(game.game.id)) << game.game.id;
    }
}

TEST_F(TrayIcon, MouseMovesOverTheWindowNeverTouchTheIcon) {
    // An icon whose events came in as mouse moves, the button message in x (in pixels or in
    // twips), would react to these.
    const WORD xs[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_LBUTTONUP * 15, WM_RBUTTONUP * 15};
    ASSERT_TRUE(Start());
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        if (hidden) {
            Click(cmdReady);
            ASSERT_TRUE(WaitUntil([&] { return !MainVisible(); }));
        }
        for (WORD x : xs) {
            SendTo(main_, WM_MOUSEMOVE, 0, MAKELPARAM(x, 0));
        }
        ASSERT_TRUE(CaughtUp());
        EXPECT_EQ(MainVisible(), !hidden);
        EXPECT_TRUE(IconShown());
    }
}

// The icon is added again as a new one, its version asked for again: only then does Wine's
// notification area tell it the icon's place for the menu, and NIN_SELECT for a click.
TEST_F(TrayIcon, AfterExplorerRestartsTheIconComesBackOnlyForAHiddenWindow) {
    struct State {
        const char* what;
        std::function<void()> reach;
        bool icon;
    };
    const std::vector<HWND> others = TrayIconWindows();
    const State states[] = {
        {"just started", [] {}, false},
        {"in the tray", [&] { ASSERT_TRUE(GetToTray()); }, true},
        {"restored from the tray by a click on the icon come back",
         [&] {
             std::vector<HWND> ours = IconWindowsBut(others);
             ASSERT_EQ(ours.size(), 1u) << "icons in the notification area";
             CheckMenuOpensAtTheIcon(ours[0]);
             ClickIconWindow(ours[0], WM_LBUTTONDOWN, WM_LBUTTONUP);
             ASSERT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }));
         },
         false},
    };
    ASSERT_TRUE(Start());
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        state.reach();
        bool visible = MainVisible();
        RestartExplorer(main_);
        if (state.icon) {
            EXPECT_TRUE(WaitUntil([&] { return IconShown(); })) << "the icon did not come back";
            ASSERT_TRUE(CaughtUp());
        } else {
            ASSERT_TRUE(CaughtUp());
            EXPECT_FALSE(IconShown());
        }
        EXPECT_EQ(MainVisible(), visible);
    }
}

// The user's programs to start at log-on, where "Start with Windows" keeps its value.
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kRunValue = "Wrax";
constexpr const char* kNoValue = "<no value>";

std::string RunValue() {
    char command[1024] = {};
    DWORD size = sizeof command;
    return RegGetValueA(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, command,
                        &size) == ERROR_SUCCESS
               ? command
               : kNoValue;
}

void SetRunValue(const std::string& command) {
    EXPECT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kRunKey, kRunValue, REG_SZ, command.c_str(),
                              static_cast<DWORD>(command.size() + 1)),
              ERROR_SUCCESS);
}

// Where the Task Manager's Startup tab keeps its mark for the Run value of the same name: 12
// bytes, the first odd while turned off there (3; 2 when turned on again), then a FILETIME.
constexpr const char* kStartupApprovedKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

void SetStartupMark(BYTE first) {
    const BYTE mark[12] = {first, 0, 0, 0, 0x80, 0x4D, 0x1F, 0x5E, 0x6B, 0x5A, 0xBF, 0x01};
    EXPECT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue, REG_BINARY, mark,
                              sizeof mark),
              ERROR_SUCCESS);
}

bool HasStartupMark() {
    DWORD size = 0;
    return RegGetValueA(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue, RRF_RT_ANY, nullptr,
                        nullptr, &size) == ERROR_SUCCESS;
}

// The 8.3 form of a path, as Windows gives it; the path itself where the file system keeps none.
std::string ShortPath(const std::string& path) {
    char shortPath[MAX_PATH] = {};
    DWORD length = GetShortPathNameA(path.c_str(), shortPath, sizeof shortPath);
    EXPECT_TRUE(length > 0 && length < sizeof shortPath) << path;
    return shortPath;
}

// The path a running program's exe has in its own list of modules: what GetModuleFileName
// gives it.
std::string ModulePathOf(HANDLE process) {
    char path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameExA(process, nullptr, path, sizeof path);
    return length > 0 && length < sizeof path ? path : "<unknown>";
}

// The menu as the probe reads it: a line an item, a tab before its state.
std::string MenuOf(bool openDemos, bool checked) {
    return std::string("&Show Wrax\tdefault\n") + (openDemos ? "&Open demos folder\n" : "") +
           "-\nStart with &Windows" + (checked ? "\tchecked" : "") + "\n-\nE&xit\n";
}

// The Run key and the Task Manager's marks are the Wine session's, seen by every later test:
// each of these leaves them as it found them, without the values.
class TrayMenu : public TrayIcon {
  protected:
    void SetUp() override {
        TrayIcon::SetUp();
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunKey, kRunValue);
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue);
        // No tick rewrites the scripts during a test: a rewrite is a demo seen.
        refreshIntervalMs_ = 600000;
    }
    void TearDown() override {
        TrayIcon::TearDown();
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kRunKey, kRunValue);
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue);
        SetEnvironmentVariableA(kExplorerVariable, nullptr);
    }
    std::string QuotedProgram() const { return "\"" + Path(program_) + "\""; }
};

TEST_F(TrayMenu, OffersShowWraxFirstThenOpenDemosFolderStartWithWindowsAndExitLast) {
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string items;
    };
    const Case cases[] = {
        {"no demos folder, no Run value", [] {}, MenuOf(false, false)},
        {"the base game's demos folder to open", [&] { temp_.MakeFolder("q3\\baseq3\\demos"); },
         MenuOf(true, false)},
        {"a Run value left by a copy that has moved",
         [&] { SetRunValue("\"C:\\Elsewhere\\wrax.exe\" /tray"); }, MenuOf(true, false)},
        {"a Run value that starts this copy", [&] { SetRunValue(QuotedProgram() + " /tray"); },
         MenuOf(true, true)},
        {"the Task Manager turned it off", [] { SetStartupMark(0x03); }, MenuOf(true, false)},
        {"the Task Manager turned it on again", [] { SetStartupMark(0x02); }, MenuOf(true, true)},
        {"a Run value that names this copy by its short path, in other case",
         [&] {
             std::string shortPath = ShortPath(Path(program_));
             EXPECT_NE(shortPath, Path(program_)) << "the file system keeps no short names";
             CharLowerA(shortPath.data());
             SetRunValue("\"" + shortPath + "\" /tray");
         },
         MenuOf(true, true)},
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetToTray());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        EXPECT_EQ(MenuItems(), c.items);
        EXPECT_FALSE(MainVisible());
    }
}

TEST_F(TrayMenu, OpenDemosFolderOpensExplorerWithTheLastDemoSelected) {
    const std::string explorer = Path("explorer.exe");
    ASSERT_TRUE(
        CopyFileA(WindowsPath(WRAX_EXPLORER_STAND_IN_PATH).c_str(), explorer.c_str(), TRUE));
    ASSERT_TRUE(SetEnvironmentVariableA(kExplorerVariable, explorer.c_str()));
    temp_.MakeFolder("q3\\baseq3\\demos");
    temp_.MakeFolder("q2\\ctf\\demos");
    struct Step {
        const char* name;
        const char* demo;  // recorded before the menu opens; nullptr: none
        std::string arguments;
    };
    const Step steps[] = {
        {"before any demo, the base game's demos folder", nullptr,
         "\"" + Path("q3\\baseq3\\demos") + "\""},
        {"a demo recorded", "q3\\baseq3\\demos\\Duel_Final.dm_68",
         "/select,\"" + Path("q3\\baseq3\\demos\\Duel_Final.dm_68") + "\""},
        {"a demo of the other game, in a mod's folder", "q2\\ctf\\demos\\ctf_09Jan00-211407.dm2",
         "/select,\"" + Path("q2\\ctf\\demos\\ctf_09Jan00-211407.dm2") + "\""},
    };
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetToTray());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.demo != nullptr) {
            SpoilScripts(kSpoilt);
            Write(step.demo, "");
            ASSERT_TRUE(WaitForRewrite(kSpoilt)) << "the demo was not seen";
        }
        DeleteFileA((explorer + ".txt").c_str());
        ASSERT_TRUE(ChooseInMenu('O'));
        ASSERT_TRUE(WaitUntil([&] { return Exists("explorer.exe.txt"); })) << "no Explorer";
        EXPECT_EQ(Read("explorer.exe.txt"), "\"" + explorer + "\" " + step.arguments);
        EXPECT_FALSE(MainVisible());
    }
}

// Real demos of both games, the second recorded after the first: the tip tells what the last one
// holds, Recent demos offers both, newest first, with what each holds and when it was written,
// and choosing one selects it in Explorer.
TEST_F(TrayMenu, RecentDemosOffersTheDemosNewestFirstAndShowsTheChosenOneInExplorer) {
    const std::string explorer = Path("explorer.exe");
    ASSERT_TRUE(
        CopyFileA(WindowsPath(WRAX_EXPLORER_STAND_IN_PATH).c_str(), explorer.c_str(), TRUE));
    ASSERT_TRUE(SetEnvironmentVariableA(kExplorerVariable, explorer.c_str()));
    temp_.MakeFolder("q2\\baseq2\\demos");
    temp_.MakeFolder("q3\\baseq3\\demos");
    const HWND icon = StartAndGetToTray();
    ASSERT_NE(icon, nullptr) << "no icon of ours in the notification area";
    struct Demo {
        const char* path;
        std::string_view bytes;
        const char* holds;
    };
    const Demo recorded[] = {
        {"q2\\baseq2\\demos\\ctf_14Dec26-104512.dm2", testing::demos::kBox5s, "box, 0:04"},
        {"q3\\baseq3\\demos\\ctf_14Dec26-105030.dm_71", testing::demos::kOaDm1Protocol71,
         "oa_dm1, 0:03"},
    };
    for (const Demo& demo : recorded) {
        SpoilScripts(kSpoilt);
        Write(demo.path, std::string(demo.bytes));
        ASSERT_TRUE(WaitForRewrite(kSpoilt)) << "the demo was not seen";
    }
    const std::string tip = "Wrax\nLast demo: ctf_14Dec26-105030.dm_71 (oa_dm1, 0:03)";
    EXPECT_TRUE(WaitUntil([&] { return TipOf(icon) == tip; })) << TipOf(icon);

    // When the game last wrote it, as the player's clock showed it.
    auto written = [&](const Demo& demo) {
        std::optional<Moment> at = platform::ChangedAt(Path(demo.path));
        return at ? FormatDemoTime(*at, "d mmm hh:nn") : "<no time>";
    };
    EXPECT_EQ(MenuItems(), "&Show Wrax\tdefault\n&Open demos folder\n&Recent demos\n>&1 " +
                               std::string(recorded[1].holds) + " - " + written(recorded[1]) +
                               "\n>&2 " + recorded[0].holds + " - " + written(recorded[0]) +
                               "\n-\nStart with &Windows\n-\nE&xit\n");

    ASSERT_TRUE(ChooseInMenu({'R', '2'}, nullptr));
    ASSERT_TRUE(WaitUntil([&] { return Exists("explorer.exe.txt"); })) << "no Explorer";
    EXPECT_EQ(Read("explorer.exe.txt"),
              "\"" + explorer + "\" /select,\"" + Path(recorded[0].path) + "\"");
    EXPECT_FALSE(MainVisible());
}

// A demo the game still records into, held open to write as the game's C runtime holds it: named
// in the tip as soon as it appears, read only once the game has closed it, at the next pass.
TEST_F(TrayMenu, ADemoBeingRecordedIsReadOnceTheGameHasClosedIt) {
    refreshIntervalMs_ = 300;
    temp_.MakeFolder("q3\\baseq3\\demos");
    const HWND icon = StartAndGetToTray();
    ASSERT_NE(icon, nullptr) << "no icon of ours in the notification area";
    const char* relative = "q3\\baseq3\\demos\\ctf_14Dec26-104512.dm_71";
    const std::string_view bytes = testing::demos::kOaDm1Protocol71;
    const size_t half = bytes.size() / 2;
    HANDLE demo =
        CreateFileA(Path(relative).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(demo, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(demo, bytes.data(), static_cast<DWORD>(half), &written, nullptr));
    const std::string recording = "Wrax\nLast demo: ctf_14Dec26-104512.dm_71";
    EXPECT_TRUE(WaitUntil([&] { return TipOf(icon) == recording; })) << TipOf(icon);
    // Passes go on while the game records.
    Sleep(4 * refreshIntervalMs_);
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(TipOf(icon), recording);
    EXPECT_EQ(MenuItems(), MenuOf(true, false)) << "offered while it is recorded";

    EXPECT_TRUE(WriteFile(demo, bytes.data() + half, static_cast<DWORD>(bytes.size() - half),
                          &written, nullptr));
    CloseHandle(demo);
    EXPECT_TRUE(WaitUntil([&] { return TipOf(icon) == recording + " (oa_dm1, 0:03)"; }))
        << TipOf(icon);
    std::optional<Moment> at = platform::ChangedAt(Path(relative));
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(MenuItems(),
              "&Show Wrax\tdefault\n&Open demos folder\n&Recent demos\n>&1 oa_dm1, "
              "0:03 - " +
                  FormatDemoTime(*at, "d mmm hh:nn") + "\n-\nStart with &Windows\n-\nE&xit\n");
}

TEST_F(TrayMenu, StartWithWindowsAddsARunValueThatStartsInTheTrayAndTakesItAway) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetToTray());
    EXPECT_EQ(RunValue(), kNoValue) << "off until the player turns it on";
    ASSERT_TRUE(ChooseInMenu('W'));
    const std::string command = "\"" + Path("wrax.exe") + "\" /tray";
    EXPECT_TRUE(WaitUntil([&] { return RunValue() == command; })) << RunValue();

    // What Windows does at log-on, with the value as it stands: the window is never shown, the
    // scripts are live.
    ASSERT_TRUE(Close());
    SpoilScripts(kSpoilt);
    const std::string value = RunValue();
    ASSERT_EQ(value.rfind(QuotedProgram() + " ", 0), 0u) << value;
    ASSERT_TRUE(StartInTray(value.substr(QuotedProgram().size() + 1)));
    EXPECT_TRUE(WaitForRewrite(kSpoilt));
    EXPECT_NE(StartScript(Games()[1]).find("\r\nrecord \""), std::string::npos);
    EXPECT_EQ(MenuItems(), MenuOf(false, true));

    ASSERT_TRUE(ChooseInMenu('W'));
    EXPECT_TRUE(WaitUntil([&] { return RunValue() == kNoValue; })) << RunValue();
    EXPECT_EQ(MenuItems(), MenuOf(false, false));
    EXPECT_FALSE(MainVisible());
}

// Turned off in the Task Manager, the Run value starts nothing: the menu shows no check mark, and
// choosing it is the player's own wish, which takes the Task Manager's mark away.
TEST_F(TrayMenu, ChoosingStartWithWindowsTheTaskManagerTurnedOffTurnsItOnAgain) {
    const std::string command = QuotedProgram() + " /tray";
    SetRunValue(command);
    SetStartupMark(0x03);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetToTray());
    EXPECT_EQ(MenuItems(), MenuOf(false, false));

    ASSERT_TRUE(ChooseInMenu('W'));
    EXPECT_TRUE(WaitUntil([&] { return !HasStartupMark(); })) << "the mark is left";
    EXPECT_EQ(RunValue(), command);
    EXPECT_EQ(MenuItems(), MenuOf(false, true));

    // Turned off, with a mark the Task Manager set meanwhile: both go.
    SetStartupMark(0x02);
    ASSERT_TRUE(ChooseInMenu('W'));
    EXPECT_TRUE(WaitUntil([&] { return RunValue() == kNoValue; })) << RunValue();
    EXPECT_FALSE(HasStartupMark());
    EXPECT_EQ(MenuItems(), MenuOf(false, false));
}

// A copy started through its 8.3 short path is the same exe: the check mark shows for a Run
// value of its long path, and the value it writes names that long path. Windows gives such a
// program its path as started. Wine gives the long path to a program started by a plain path,
// whatever its form, but the path as started, less its "\\?\" prefix, to one started by a path
// with that prefix: the copy is started so, and asked how it knows itself.
TEST_F(TrayMenu, ACopyStartedByItsShortPathKnowsItsRunValue) {
    const std::string longName = "Wrax Started Short.exe";
    ASSERT_TRUE(CopyFileA(Path(program_).c_str(), Path(longName).c_str(), TRUE));
    const std::string longCommand = "\"" + Path(longName) + "\" /tray";
    const std::string shortPath = ShortPath(Path(longName));
    ASSERT_NE(shortPath, Path(longName)) << "the file system keeps no short names";
    program_ = longName;
    startedBy_ = "\\\\?\\" + shortPath;
    SetRunValue(longCommand);
    ASSERT_TRUE(Start());
    ASSERT_EQ(ModulePathOf(process_.hProcess), shortPath)
        << "the copy knows itself by another path, so its start tries nothing";
    ASSERT_TRUE(GetToTray());
    EXPECT_EQ(MenuItems(), MenuOf(false, true));

    ASSERT_TRUE(ChooseInMenu('W'));
    EXPECT_TRUE(WaitUntil([&] { return RunValue() == kNoValue; })) << RunValue();
    ASSERT_TRUE(ChooseInMenu('W'));
    EXPECT_TRUE(WaitUntil([&] { return RunValue() == longCommand; })) << RunValue();
    EXPECT_EQ(MenuItems(), MenuOf(false, true));
}

TEST_F(TrayMenu, AStartMeantForTheTrayLeavesARunningCopyHidden) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(GetToTray());
    std::string commandLine = QuotedProgram() + " /tray";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION second = {};
    ASSERT_TRUE(CreateProcessA(Path(program_).c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                               0, nullptr, nullptr, &startup, &second));
    EXPECT_EQ(WaitForSingleObject(second.hProcess, kStartTimeoutMs), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(second.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(second.hThread);
    CloseHandle(second.hProcess);
    ASSERT_TRUE(CaughtUp());
    EXPECT_FALSE(MainVisible()) << "the running copy came to the front";
    EXPECT_TRUE(IconShown());
}

}  // namespace
}  // namespace wrax::e2e
