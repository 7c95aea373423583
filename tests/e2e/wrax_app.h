// Starts the real wrax.exe in a fresh folder of its own and drives it only from outside: window
// messages, the notification area and files, as a user would.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_state.h"
#include "fixed_files.h"
#include "temp_folder.h"
#include "test_hooks.h"

namespace wrax::e2e {

// Every wait is bounded: a program that stops answering fails the test instead of hanging it.
inline constexpr DWORD kStartTimeoutMs = 20000;
inline constexpr DWORD kStepTimeoutMs = 5000;

// The program the tests start: WRAX_EXE when set, else the one built beside them.
std::string ProgramUnderTest();

// A path of the build machine ("/x/y") as a Wine program sees it.
std::string WindowsPath(std::string path);

// Polls until done() holds; false when the time ran out first.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs = kStepTimeoutMs);

// What the tests put into a script to see it rewritten.
inline constexpr const char* kSpoilt = "spoilt by the test\r\n";

// WM_GETTEXT, which, unlike GetWindowText, reads a control of another process.
std::string TextOf(HWND window);
std::string ClassOf(HWND window);
// The rectangle of the window in the client coordinates of `frame`.
RECT RectIn(HWND window, HWND frame);
std::vector<HWND> ChildrenOf(HWND parent);
// Top-level windows of that process and class (and caption, when given).
std::vector<HWND> WindowsOf(DWORD processId, const char* className, const char* caption = nullptr);

// The demo name in a start script's record line.
std::string DemoNameIn(const std::string& startScript);
// Exact bytes of a game's live start and stop scripts for that demo name.
void CheckScriptsFor(const GameInfo& game, const std::string& start, const std::string& stop,
                     const std::string& name);

SYSTEMTIME LocalNow();
// Every local second from `from` - slack to `to` + slack.
std::vector<SYSTEMTIME> SecondsAround(const SYSTEMTIME& from, const SYSTEMTIME& to, int slack);
// The default demo name layout, ddmmmyy-hhnnss, written out here so a data slip in the program
// or the core shows.
std::string DefaultLayout(const SYSTEMTIME& time);
// True when the name is the layout of a second between `before` (less a little) and now.
bool IsNameOfMoment(const std::string& name, const SYSTEMTIME& before,
                    const std::function<std::string(const SYSTEMTIME&)>& layout);

// The files the program writes, spelled out.
using testing::IdleScriptFile;
using testing::SettingsFile;
using testing::StartScriptFile;
using testing::StopScriptFile;

// SendMessage that gives up on a program that stops answering.
LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The text a tooltip of that process holds for the tool `id` of `window`, read through a buffer
// in the process's memory; "<no tooltip>" when none holds one.
std::string ToolText(HANDLE process, DWORD processId, HWND window, UINT_PTR id);

// Without a system tray on the X display, Wine shows the icons as children of a window of its
// own; clicking one of them sends the owner its real callback.
std::vector<HWND> TrayIconWindows();

// The tip Wine shows for an icon: its tooltip is a tool of the icon's window in Explorer's
// process (wine-mirror/wine programs/explorer/systray.c create_tooltip, TTF_IDISHWND).
std::string TipOf(HWND icon);

// Loads the DLL into that process by a thread of its own there; `module` is what LoadLibraryA
// returned, 0 when it failed.
bool LoadInProcess(HANDLE process, const std::string& dll, DWORD& module);

// Pixels of a device context (the screen's, for one), as 0x00RRGGBB, row by row from the top.
std::vector<DWORD> Pixels(HDC source, int x, int y, int width, int height);

// Where Wine reads the display's DPI; a process started afterwards uses it.
void SetDisplayDpi(DWORD dpi);

// One game as the fixture lays it out: "q2\quake2.exe" and "q2\baseq2\".
struct GameSetup {
    const GameInfo& game;
    std::string folder;  // relative, with its trailing backslash
    const char* executable;
    const char* baseFolder;  // relative to the game folder
    int box;
    int browseButton;
};
const std::vector<GameSetup>& Games();

class WraxApp : public ::testing::Test {
  protected:
    // The program copy, both games installed and a settings file naming their folders.
    void SetUp() override;
    // Closes the program, forcing it after a few seconds, and puts the display back at 96 DPI.
    void TearDown() override;

    // Starts the copy and waits until its main window is shown; again after it has ended, a
    // restart.
    bool Start(DWORD dpi = 96);
    // Starts the copy with `arguments` after its quoted path, and waits until its icon is in the
    // notification area: false when the window was shown by then, or the icon never came.
    bool StartInTray(const std::string& arguments);
    bool Running() const;
    bool WaitForExit(DWORD timeoutMs = kStepTimeoutMs) const;
    // As the title bar's close button does; true once the program has ended.
    bool Close() const;

    HWND Control(int id) const;
    // Waits until the program has handled every message posted to it so far, and so taken its
    // turn at anything that follows from them: the sign to wait for before checking that
    // something did not happen. False when the program stopped answering.
    bool CaughtUp() const;
    // Has the program draw what the window still lacks, and waits until it is on the screen.
    bool Painted(HWND window) const;
    std::string Text(int id) const { return TextOf(Control(id)); }
    // WM_SETTEXT, which also tells the window of the change, as typing does.
    void Type(int id, const std::string& text) const;
    // Posted, so a button that opens a modal window does not hold the test up.
    void Click(int id) const;
    // Where IconEvent says the icon is, in screen pixels.
    static constexpr POINT kIconPlace = {1200, 1000};
    // What the notification area sends the main window, whose icon is of version 4, when the
    // mouse does `mouseMessage` on the icon.
    void IconEvent(UINT mouseMessage) const;
    // Asked of the notification area itself: true while the program's icon is there.
    bool IconShown() const;
    // Has the program, built with the test hooks, cause that fault.
    void Cause(Fault fault) const;
    // How often the program started rewrites the scripts: the interval asked for when the
    // program is the test build beside the tests, else the program's own.
    DWORD RefreshIntervalMs() const;
    // The tooltip text the program's tooltips hold for that control.
    std::string ToolTipOf(HWND control) const;
    bool MainVisible() const { return IsWindowVisible(main_) != FALSE; }
    // Has a thread of the running program call LoadLibraryA(dll), as the program's own code
    // would; `module` is what it returned, cut to 32 bits. False when no thread ran.
    bool LoadInProgram(const std::string& dll, DWORD& module) const;
    // Copies the probe DLL built at `built` into the test's folder under a name of its own, has
    // the running program load it, and returns what it reported.
    std::string RunProbe(const char* built) const;
    // Top-level windows of the program of that class (and caption, when given).
    std::vector<HWND> OwnWindows(const char* className, const char* caption = nullptr) const;
    // Waits for one of them to appear; nullptr when none did.
    HWND WaitForOwnWindow(const char* className, const char* caption = nullptr) const;

    // The shell's folder browser of the program, once it is shown; nullptr when it did not show.
    HWND WaitForBrowser() const;
    // The name of the folder selected in the browser's tree.
    std::string SelectedName(HWND browser) const;
    // What a user does by clicking through the tree: from the folder that holds the selected
    // one, opens each of `names` in turn and selects the last.
    bool SelectBeside(HWND browser, const std::vector<std::string>& names) const;

    std::string Path(const std::string& relative) const { return temp_.Win(relative); }
    std::string Read(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& bytes) const;
    bool Exists(const std::string& relative) const { return temp_.Exists(relative); }
    std::string StartScript(const GameSetup& game) const;
    std::string StopScript(const GameSetup& game) const;

    // Replaces both games' scripts with `bytes`, so a rewrite shows.
    void SpoilScripts(const std::string& bytes) const;
    // Waits until no script holds `bytes` any more.
    bool WaitForRewrite(const std::string& bytes, DWORD timeoutMs = kStepTimeoutMs) const;
    // Checks that both games' start and stop scripts are the live ones for one demo name: the
    // layout of a moment between `before` and now.
    void CheckLiveScripts(const SYSTEMTIME& before,
                          const std::function<std::string(const SYSTEMTIME&)>& layout);

    wrax::testing::TempFolder temp_;
    // The program copy's file name in the fixture's folder.
    std::string program_ = "wrax.exe";
    // The path the copy is started by, when not its plain full path.
    std::string startedBy_;
    // The folder the program is started in, relative; empty: its own.
    std::string workingFolder_;
    // How often the program is to rewrite the scripts; 0 keeps its own interval. A program
    // given in WRAX_EXE, such as the release's, which has no test hooks, keeps its own.
    DWORD refreshIntervalMs_ = 0;
    PROCESS_INFORMATION process_ = {};
    HWND main_ = nullptr;
    // Holds every program this test starts: should the test itself die (a time-out, a crash),
    // the system closes the job and ends them, so no copy outlives its test and holds the
    // single-instance lock against the next one.
    HANDLE job_ = nullptr;
    // How many probes this test has run, each from a file of its own: a DLL loaded again runs
    // nothing.
    mutable int probes_ = 0;

  private:
    // Starts the copy, suspended until it is in the test's job.
    bool Launch(const std::string& arguments, DWORD dpi);
    // Waits until the started program has its main window and `ready` holds.
    bool WaitForMain(const std::function<bool()>& ready);
    // The text of an item of one of the program's tree views, read through a buffer in its
    // memory.
    std::string TreeItemText(HWND tree, LPARAM item) const;
};

}  // namespace wrax::e2e
