/*
 * Drives the program under test for end-to-end tests. SetUp prepares a scratch folder holding a
 * copy of the program, two fake game folders and a settings file that points at them. Launch
 * starts that copy suspended inside a job object that ends it when the job handle closes, and
 * Start or StartInTray then wait for its main window or tray icon. The other helpers find windows
 * and controls, send messages with a timeout, read tooltip and tree texts through buffers placed
 * inside the other process, capture pixels and read the scripts the program writes. main_ and
 * process_ are set by Launch and WaitForMain, so one of the start calls must come before any
 * member that talks to the program; TearDown closes the program and the job and puts the display
 * scale back to 96.
 */
#include "wrax_app.h"

#include <commctrl.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>

#include "control_ids.h"
#include "main_window.h"
#include "platform.h"
#include "scripts.h"
#include "tray_icon.h"
#include "window_classes.h"

namespace wrax::e2e {

namespace {

// FILETIME counts 100-nanosecond units, so the two halves joined give a count that steps by
// 10000000 a second.
ULONGLONG ToTicks(const SYSTEMTIME& time) {
    FILETIME file;
    SystemTimeToFileTime(&time, &file);
    return (ULONGLONG{file.dwHighDateTime} << 32) | file.dwLowDateTime;
}

SYSTEMTIME FromTicks(ULONGLONG ticks) {
    // Splits the count back into the low and high halves.
    FILETIME file = {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME time;
    FileTimeToSystemTime(&file, &time);
    return time;
}

void SetDword(HKEY root, const char* key, const char* name, DWORD value) {
    HKEY opened;
    // Creates the key when it is absent; only value-setting access is asked for.
    if (RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
        ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open " << key;
        return;
    }
    EXPECT_EQ(RegSetValueExA(opened, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                             sizeof value),
              ERROR_SUCCESS)
        << key;
    RegCloseKey(opened);
}

// Filter and results for CollectOwnWindow, passed through EnumWindows' LPARAM.
struct WindowQuery {
    DWORD processId;
    const char* className;
    // Null matches any caption.
    const char* caption;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwnWindow(HWND window, LPARAM param) {
    auto* query = reinterpret_cast<WindowQuery*>(param);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == query->processId && ClassOf(window) == query->className &&
        (query->caption == nullptr || TextOf(window) == query->caption)) {
        query->found.push_back(window);
    }
    // TRUE keeps the enumeration going, so every matching window is collected.
    return TRUE;
}

BOOL CALLBACK CollectChild(HWND window, LPARAM param) {
    // EnumChildWindows also walks grandchildren, so this collects every descendant.
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

// Ends every copy of the program an earlier test left running in this session, and waits until
// each has ended: a leftover holds the single-instance lock, and every later start would only
// bring it to the front.
void EndLeftoverCopies() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return;
    }
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    // Matching ignores case; processes that cannot be opened are skipped.
    for (BOOL more = Process32First(snapshot, &entry); more;
         more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, "wrax.exe") != 0) {
            continue;
        }
        HANDLE leftover = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (leftover != nullptr) {
            std::fprintf(stderr, "note: ending wrax.exe %lu, left running by an earlier test\n",
                         entry.th32ProcessID);
            TerminateProcess(leftover, 1);
            // Waited on so the single-instance lock is released before the test starts its own
            // copy.
            WaitForSingleObject(leftover, kStepTimeoutMs);
            CloseHandle(leftover);
        }
    }
    CloseHandle(snapshot);
}

// Empty when the variable is not set.
std::string EnvironmentText(const char* name) {
    char text[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
    // The call returns 0 when the variable is not set, leaving text zeroed, and returns the size
    // needed when the value does not fit; either case ends with "".
    return length < sizeof text ? text : "";
}

}  // namespace

std::string ProgramUnderTest() {
    std::string path = EnvironmentText("WRAX_EXE");
    // WRAX_EXE, when set, picks the build under test; otherwise the path compiled into the tests
    // is used.
    return path.empty() ? WRAX_EXE_PATH : path;
}

std::string WindowsPath(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
    // Only a path that starts with a backslash after conversion gets the drive: "/tmp/a" becomes
    // "\tmp\a", then "Z:\tmp\a".
    return path.rfind("\\", 0) == 0 ? "Z:" + path : path;
}

// Checks done before the deadline, so it runs at least once even with a zero timeout; polls every
// 25 ms.
bool WaitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    ULONGLONG end = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) {
            return true;
        }
        if (GetTickCount64() >= end) {
            return false;
        }
        Sleep(25);
    }
}

std::string TextOf(HWND window) {
    DWORD_PTR length = 0;
    // Sent with a timeout so a hung program yields "<no answer>" rather than blocking the test.
    if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, kStepTimeoutMs,
                             &length)) {
        return "<no answer>";
    }
    // One extra character for the terminator WM_GETTEXT writes; the resize drops it, and a failed
    // copy leaves copied at 0 and so an empty string.
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                        SMTO_NORMAL, kStepTimeoutMs, &copied);
    text.resize(copied);
    return text;
}

std::string ClassOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

RECT RectIn(HWND window, HWND frame) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    // A RECT is two POINTs in a row, so both corners map from screen to the frame's client
    // coordinates.
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::vector<HWND> WindowsOf(DWORD processId, const char* className, const char* caption) {
    WindowQuery query = {processId, className, caption, {}};
    // EnumWindows walks top-level windows only.
    EnumWindows(CollectOwnWindow, reinterpret_cast<LPARAM>(&query));
    return query.found;
}

std::string ToolText(HANDLE process, DWORD processId, HWND window, UINT_PTR id) {
    // The wide form: the ANSI one cuts the text at 80 characters.
    struct Request {
        TOOLINFOW tool;
        wchar_t text[1024];
    };
    // TTM_GETTEXTW reads and writes through pointers, which must be valid in the process that owns
    // the tooltip, so the request lives there.
    auto* remote = static_cast<Request*>(VirtualAllocEx(process, nullptr, sizeof(Request),
                                                        MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr) {
        return "<no memory>";
    }
    Request request = {};
    request.tool.cbSize = sizeof request.tool;
    request.tool.hwnd = window;
    request.tool.uId = id;
    // Points at the copy of text inside the other process.
    request.tool.lpszText = remote->text;
    std::string text = "<no tooltip>";
    // Every tooltip window of the process is asked; the last one that returns non-empty text wins,
    // and "<no tooltip>" stays when none does.
    for (HWND tips : WindowsOf(processId, TOOLTIPS_CLASSA)) {
        WriteProcessMemory(process, remote, &request, sizeof request, nullptr);
        // wParam gives the buffer's length in characters.
        SendTo(tips, TTM_GETTEXTW, 1024, reinterpret_cast<LPARAM>(&remote->tool));
        ReadProcessMemory(process, remote->text, request.text, sizeof request.text, nullptr);
        // Forced terminator, in case the text filled the buffer.
        request.text[1023] = L'\0';
        char ansi[2048] = {};
        if (request.text[0] != L'\0' && WideCharToMultiByte(CP_ACP, 0, request.text, -1, ansi,
                                                            sizeof ansi, nullptr, nullptr) > 0) {
            text = ansi;
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return text;
}

SYSTEMTIME LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Zeroed so times taken from it fall on whole seconds.
    now.wMilliseconds = 0;
    return now;
}

std::vector<SYSTEMTIME> SecondsAround(const SYSTEMTIME& from, const SYSTEMTIME& to, int slack) {
    // One second in FILETIME units.
    const ULONGLONG second = 10000000;
    std::vector<SYSTEMTIME> times;
    // Steps one second from slack seconds before from to slack seconds after to; with slack 2 and
    // from equal to to, that is five times.
    for (ULONGLONG t = ToTicks(from) - slack * second; t <= ToTicks(to) + slack * second;
         t += second) {
        times.push_back(FromTicks(t));
    }
    return times;
}

std::string DefaultLayout(const SYSTEMTIME& time) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[32];
    std::snprintf(text, sizeof text, "%02u%s%02u-%02u%02u%02u", time.wDay,
                  kMonths[(time.wMonth + 11) % 12], time.wYear % 100u, time.wHour, time.wMinute,
                  time.wSecond);
    return text;
}

LRESULT SendTo(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    // A timeout or failure leaves result at 0.
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kStepTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

std::vector<DWORD> Pixels(HDC source, int x, int y, int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 is the top row of the captured area.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(source);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
    // Ensures the BitBlt has reached the bits before they are copied out.
    GdiFlush();
    // Copied before the bitmap is deleted, since bits points into it.
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                              static_cast<const DWORD*>(bits) + width * height);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
    for (DWORD& pixel : pixels) {
        // Keeps only the colour bytes, so the unused top byte never affects comparisons.
        pixel &= 0xFFFFFF;
    }
    return pixels;
}

void SetDisplayDpi(DWORD dpi) {
    // Wine 8 reads the user's value and falls back on the hardware profile's.
    SetDword(HKEY_CURRENT_USER, "Control Panel\\Desktop", "LogPixels", dpi);
    // TearDown writes 96 back to both keys after each test.
    SetDword(HKEY_CURRENT_CONFIG, "Software\\Fonts", "LogPixels", dpi);
}

const std::vector<GameSetup>& Games() {
    // Order matters: index 0 is the Quake 2 setup and index 1 the Quake 3 one, as CheckLiveScripts
    // relies on.
    static const std::vector<GameSetup> games = {
        {Quake2(), "q2\\", "quake2.exe", "baseq2\\", txtQuake2, cmdQuake2},
        {Quake3(), "q3\\", "quake3.exe", "baseq3\\", txtQuake3, cmdQuake3},
    };
    return games;
}

void WraxApp::SetUp() {
    // Window sizes are read in real pixels, whatever the display's scale.
    SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    // Runs before anything is copied or launched, so no earlier copy holds the lock.
    EndLeftoverCopies();
    job_ = CreateJobObjectA(nullptr, nullptr);
    ASSERT_NE(job_, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    // Closing job_ then ends every process still in the job, so a copy the test did not close
    // cannot outlive it.
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    ASSERT_TRUE(
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof limits));
    const std::string program = WindowsPath(ProgramUnderTest());
    // TRUE makes the copy fail when the target already exists.
    ASSERT_TRUE(CopyFileA(program.c_str(), Path(program_).c_str(), TRUE)) << program;
    std::string settings;
    for (const GameSetup& game : Games()) {
        temp_.MakeFolder(game.folder + game.baseFolder);
        // Empty executables, so each game folder holds the files a game folder is expected to
        // have.
        Write(game.folder + game.executable, "");
        // One "key=folder" line per game, with CRLF line ends, written as wrax.ini.
        settings += std::string(game.game.settingsKey) + "=" + Path(game.folder) + "\r\n";
    }
    Write("wrax.ini", settings);
}

void WraxApp::TearDown() {
    if (process_.hProcess != nullptr) {
        if (Running() && main_ != nullptr) {
            // Asks for a normal close first; terminating is the fallback when it does not exit in
            // time.
            PostMessageA(main_, WM_CLOSE, 0, 0);
        }
        if (!WaitForExit()) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, kStepTimeoutMs);
        }
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    if (job_ != nullptr) {
        CloseHandle(job_);
    }
    // Puts the display scale back, so the next test starts at 96 dpi whatever this one chose.
    SetDisplayDpi(96);
}

bool WraxApp::Launch(const std::string& arguments, DWORD dpi) {
    // Releases the handles of an earlier launch, so one test can start the program several times.
    if (process_.hProcess != nullptr) {
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        process_ = {};
        main_ = nullptr;
    }
    SetDisplayDpi(dpi);
    // startedBy_ replaces the copied program as the executable when it is set.
    const std::string exe = startedBy_.empty() ? Path(program_) : startedBy_;
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    // The program inherits it; a release build does not read it.
    if (!SetEnvironmentVariableA(kRefreshIntervalVariable,
                                 std::to_string(RefreshIntervalMs()).c_str())) {
        ADD_FAILURE() << "cannot set " << kRefreshIntervalVariable;
        return false;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // Suspended until it is in the job, so nothing it does escapes it. On a loaded machine Wine
    // now and then fails to make a process (ERROR_INTERNAL_ERROR) before the program runs at
    // all: that says nothing of the program, so it is tried once more.
    for (int attempt = 1;; ++attempt) {
        // The child runs in the scratch working folder, where wrax.ini was written.
        if (CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                           nullptr, Path(workingFolder_).c_str(), &startup, &process_)) {
            break;
        }
        const DWORD error = GetLastError();
        // Two attempts in all; the first failure is only noted.
        if (attempt == 2) {
            ADD_FAILURE() << "cannot start " << exe << ": error " << error;
            return false;
        }
        std::fprintf(stderr, "note: starting %s failed with error %lu; trying once more\n",
                     exe.c_str(), error);
    }
    // A failure here is recorded but the child still resumes and the call returns true.
    if (!AssignProcessToJobObject(job_, process_.hProcess)) {
        ADD_FAILURE() << "cannot put " << exe << " into the test's job: error " << GetLastError();
    }
    ResumeThread(process_.hThread);
    return true;
}

bool WraxApp::WaitForMain(const std::function<bool()>& ready) {
    return WaitUntil(
        [&] {
            std::vector<HWND> windows = OwnWindows(kMainWindowClass);
            // The first window of the main class owned by this process; ready is tried only once
            // one exists.
            main_ = windows.empty() ? nullptr : windows.front();
            return main_ != nullptr && ready();
        },
        kStartTimeoutMs);
}

bool WraxApp::Start(DWORD dpi) {
    if (!Launch("", dpi)) {
        return false;
    }
    // main_ is left pointing at the found window for every later call.
    bool shown = WaitForMain([&] { return MainVisible(); });
    if (!shown) {
        ADD_FAILURE() << "the main window was not shown within " << kStartTimeoutMs << " ms";
    }
    return shown;
}

bool WraxApp::StartInTray(const std::string& arguments) {
    // Always at 96 dpi.
    if (!Launch(arguments, 96)) {
        return false;
    }
    bool inTray = WaitForMain([&] { return IconShown(); });
    if (!inTray) {
        ADD_FAILURE() << "the icon was not shown within " << kStartTimeoutMs << " ms";
    }
    // Also requires the program to have handled every message posted so far and the main window to
    // be hidden.
    return inTray && CaughtUp() && !MainVisible();
}

bool WraxApp::Running() const {
    // A zero wait times out only while the process has not ended.
    return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

bool WraxApp::WaitForExit(DWORD timeoutMs) const {
    return WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_OBJECT_0;
}

bool WraxApp::Close() const {
    // Posted, not sent, so a close that opens a dialog does not block the test; the wait uses the
    // default timeout.
    PostMessageA(main_, WM_CLOSE, 0, 0);
    return WaitForExit();
}

bool WraxApp::CaughtUp() const {
    // Posted messages are handled in the order they came, so once this mark is set every one
    // posted before it has been handled. It is the modified flag of a read-only box, which
    // nothing reads; flipped, so a mark set earlier does not count.
    HWND box = Control(txtQuake2);
    // Example: a flag of 0 makes mark true, so EM_SETMODIFY 1 is posted and the wait ends once the
    // flag reads nonzero.
    const bool mark = SendTo(box, EM_GETMODIFY, 0, 0) == 0;
    if (!PostMessageA(box, EM_SETMODIFY, mark, 0)) {
        return false;
    }
    return WaitUntil([&] { return (SendTo(box, EM_GETMODIFY, 0, 0) != 0) == mark; });
}

bool WraxApp::Painted(HWND window) const {
    // Sent, so it returns once the window and its children are drawn; the program passes that on
    // to the screen before it takes its next message.
    UpdateWindow(window);
    return CaughtUp();
}

HWND WraxApp::Control(int id) const {
    // Searches all descendants, so controls inside group boxes are found; the first match wins and
    // nullptr means none.
    for (HWND child : ChildrenOf(main_)) {
        if (GetDlgCtrlID(child) == id) {
            return child;
        }
    }
    return nullptr;
}

void WraxApp::Type(int id, const std::string& text) const {
    // WM_SETTEXT is sent, so the text is in place when Text reads it back.
    SendTo(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    EXPECT_EQ(Text(id), text) << "typing into control " << id << " did not take";
}

void WraxApp::Click(int id) const {
    HWND button = Control(id);
    ASSERT_NE(button, nullptr) << "control " << id;
    // Posted, so the test keeps running even while the click's handler has not returned, such as
    // when it opens a modal dialog.
    PostMessageA(button, BM_CLICK, 0, 0);
}

void WraxApp::IconEvent(UINT mouseMessage) const {
    // As Wine's notification area tells an icon of version 4 (wine-mirror/wine
    // programs/explorer/systray.c tray_icon_wndproc, notify_owner): each mouse message, then what
    // a released button means, with the place in wParam.
    struct Meaning {
        UINT released;
        UINT meaning;
    };
    static constexpr Meaning kMeanings[] = {{WM_LBUTTONUP, NIN_SELECT},
                                            {WM_RBUTTONUP, WM_CONTEXTMENU}};
    // Every message carries the same fixed place in wParam.
    const WPARAM place = MAKEWPARAM(kIconPlace.x, kIconPlace.y);
    // lParam carries the mouse message in its low word and the icon id in its high word. Example:
    // WM_RBUTTONUP sends WM_RBUTTONUP, then WM_CONTEXTMENU; a button-down sends one message.
    SendTo(main_, TrayIcon::kCallbackMessage, place, MAKELPARAM(mouseMessage, TrayIcon::kId));
    for (const Meaning& meaning : kMeanings) {
        if (meaning.released == mouseMessage) {
            SendTo(main_, TrayIcon::kCallbackMessage, place,
                   MAKELPARAM(meaning.meaning, TrayIcon::kId));
        }
    }
}

void WraxApp::Cause(Fault fault) const {
    // RegisterWindowMessageA returns the same number in every process for the same name, so the
    // program receives the id it registered.
    SendTo(main_, RegisterWindowMessageA(kFaultMessage), static_cast<WPARAM>(fault), 0);
}

DWORD WraxApp::RefreshIntervalMs() const {
    const bool ownBuild = EnvironmentText("WRAX_EXE").empty();
    // The override applies only to the tests' own build and only when nonzero; otherwise
    // kRefreshIntervalMs is used.
    return ownBuild && refreshIntervalMs_ != 0 ? refreshIntervalMs_ : kRefreshIntervalMs;
}

bool WraxApp::IconShown() const {
    NOTIFYICONDATAA icon = {};
    icon.cbSize = NOTIFYICONDATAA_V1_SIZE;
    icon.hWnd = main_;
    icon.uID = TrayIcon::kId;
    // NIM_MODIFY with no flags changes nothing and succeeds only when the shell has an icon for
    // this window and id.
    return Shell_NotifyIconA(NIM_MODIFY, &icon) != FALSE;
}

std::string WraxApp::ToolTipOf(HWND control) const {
    // The tool is named by the control's parent window with the control's handle as its id.
    return ToolText(process_.hProcess, process_.dwProcessId, GetParent(control),
                    reinterpret_cast<UINT_PTR>(control));
}

bool LoadInProcess(HANDLE process, const std::string& dll, DWORD& module) {
    // The path is written into the other process, because the remote thread reads its argument
    // there.
    void* remote =
        VirtualAllocEx(process, nullptr, dll.size() + 1, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote == nullptr) {
        return false;
    }
    bool ran = false;
    if (WriteProcessMemory(process, remote, dll.c_str(), dll.size() + 1, nullptr)) {
        // kernel32 sits at the same address in every process of a session.
        auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
        // The thread starts at LoadLibraryA with the path as its argument.
        HANDLE thread = CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr);
        if (thread != nullptr) {
            // The exit code is the module handle cut to 32 bits; 0 means the load failed.
            ran = WaitForSingleObject(thread, kStepTimeoutMs) == WAIT_OBJECT_0 &&
                  GetExitCodeThread(thread, &module);
            CloseHandle(thread);
        }
    }
    VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    return ran;
}

std::vector<HWND> TrayIconWindows() {
    HWND tray = FindWindowA(nullptr, "Wine System Tray");
    // The tray window is found by its caption; without it there are no icons.
    return tray != nullptr ? ChildrenOf(tray) : std::vector<HWND>{};
}

std::string TipOf(HWND icon) {
    DWORD explorerId = 0;
    GetWindowThreadProcessId(icon, &explorerId);
    // Opened with only the memory rights ToolText needs for its request buffer.
    HANDLE explorer =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, explorerId);
    if (explorer == nullptr) {
        return "<Explorer not open>";
    }
    // The icon window is both the tool's window and its id.
    std::string tip = ToolText(explorer, explorerId, icon, reinterpret_cast<UINT_PTR>(icon));
    CloseHandle(explorer);
    return tip;
}

bool WraxApp::LoadInProgram(const std::string& dll, DWORD& module) const {
    return LoadInProcess(process_.hProcess, dll, module);
}

std::string WraxApp::RunProbe(const char* built) const {
    // A new file name on each call, since the copy refuses to overwrite and each probe then loads
    // as a new module.
    const std::string probe = "probe" + std::to_string(++probes_) + ".dll";
    DWORD module = 0;
    if (!CopyFileA(WindowsPath(built).c_str(), Path(probe).c_str(), TRUE) ||
        !LoadInProgram(Path(probe), module) || module == 0) {
        return "<the probe did not load>";
    }
    // The probe reports by writing a file named after itself with ".txt" added.
    if (!WaitUntil([&] { return Exists(probe + ".txt"); })) {
        return "<the probe did not report>";
    }
    return Read(probe + ".txt");
}

std::vector<HWND> WraxApp::OwnWindows(const char* className, const char* caption) const {
    return WindowsOf(process_.dwProcessId, className, caption);
}

HWND WraxApp::WaitForOwnWindow(const char* className, const char* caption) const {
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND window : OwnWindows(className, caption)) {
            if (IsWindowVisible(window)) {
                // The last visible match wins; nullptr comes back when the wait times out.
                found = window;
            }
        }
        return found != nullptr;
    });
    return found;
}

HWND WraxApp::WaitForBrowser() const {
    HWND found = nullptr;
    WaitUntil([&] {
        // "#32770" is the dialog class; a visible dialog holding a tree view is taken as the
        // folder browser.
        for (HWND dialog : OwnWindows("#32770")) {
            if (IsWindowVisible(dialog) &&
                FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr) != nullptr) {
                found = dialog;
            }
        }
        return found != nullptr;
    });
    return found;
}

std::string WraxApp::TreeItemText(HWND tree, LPARAM item) const {
    struct Request {
        TVITEMA item;
        char text[MAX_PATH];
    };
    // Same technique as ToolText: TVM_GETITEMA writes through pszText, so the item and buffer live
    // in the program's memory.
    auto* remote = static_cast<Request*>(VirtualAllocEx(process_.hProcess, nullptr, sizeof(Request),
                                                        MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    if (remote == nullptr) {
        return "<no memory>";
    }
    Request request = {};
    request.item.mask = TVIF_TEXT;
    request.item.hItem = reinterpret_cast<HTREEITEM>(item);
    request.item.pszText = remote->text;
    request.item.cchTextMax = MAX_PATH;
    WriteProcessMemory(process_.hProcess, remote, &request, sizeof request, nullptr);
    SendTo(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&remote->item));
    ReadProcessMemory(process_.hProcess, remote->text, request.text, MAX_PATH, nullptr);
    VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);
    request.text[MAX_PATH - 1] = '\0';
    return request.text;
}

std::string WraxApp::SelectedName(HWND browser) const {
    HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    // TVGN_CARET gives the selected item.
    return TreeItemText(tree, SendTo(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
}

bool WraxApp::SelectBeside(HWND browser, const std::vector<std::string>& names) const {
    HWND tree = FindWindowExA(browser, nullptr, WC_TREEVIEWA, nullptr);
    LPARAM item = SendTo(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    // Names are followed from the selected item's parent, so the first one names a sibling of the
    // selection.
    item = SendTo(tree, TVM_GETNEXTITEM, TVGN_PARENT, item);
    for (const std::string& name : names) {
        // Each level is expanded before its children are read.
        SendTo(tree, TVM_EXPAND, TVE_EXPAND, item);
        item = SendTo(tree, TVM_GETNEXTITEM, TVGN_CHILD, item);
        // Example: names {"a", "b"} expands the parent, finds its child "a", expands that, finds
        // its child "b" and selects it; a missing name returns false.
        while (item != 0 && TreeItemText(tree, item) != name) {
            item = SendTo(tree, TVM_GETNEXTITEM, TVGN_NEXT, item);
        }
        if (item == 0) {
            return false;
        }
    }
    return SendTo(tree, TVM_SELECTITEM, TVGN_CARET, item) != 0;
}

std::string WraxApp::Read(const std::string& relative) const {
    std::string bytes;
    // "<missing>" when the file cannot be read.
    return platform::ReadWholeFile(Path(relative), bytes) ? bytes : "<missing>";
}

void WraxApp::Write(const std::string& relative, const std::string& bytes) const {
    temp_.Write(relative, bytes);
}

std::string WraxApp::StartScript(const GameSetup& game) const {
    return Read(game.folder + game.baseFolder + kStartScriptName);
}

std::string WraxApp::StopScript(const GameSetup& game) const {
    return Read(game.folder + game.baseFolder + kStopScriptName);
}

void WraxApp::SpoilScripts(const std::string& bytes) const {
    for (const GameSetup& game : Games()) {
        // Both scripts of every game get the same bytes, so WaitForRewrite can tell when the
        // program has replaced them.
        Write(game.folder + game.baseFolder + kStartScriptName, bytes);
        Write(game.folder + game.baseFolder + kStopScriptName, bytes);
    }
}

bool WraxApp::WaitForRewrite(const std::string& bytes, DWORD timeoutMs) const {
    return WaitUntil(
        [&] {
            for (const GameSetup& game : Games()) {
                // Still waiting while any of the scripts keeps the spoiled bytes.
                if (StartScript(game) == bytes || StopScript(game) == bytes) {
                    return false;
                }
            }
            return true;
        },
        timeoutMs);
}

std::string DemoNameIn(const std::string& startScript) {
    const std::string opening = "\r\nrecord \"";
    // Example: a script holding "\r\nrecord \"abc\"\r\n" gives "abc"; with no closing quote and
    // CRLF the rest of the script is returned.
    size_t start = startScript.find(opening);
    if (start == std::string::npos) {
        return "<no record line>";
    }
    start += opening.size();
    return startScript.substr(start, startScript.find("\"\r\n", start) - start);
}

void CheckScriptsFor(const GameInfo& game, const std::string& start, const std::string& stop,
                     const std::string& name) {
    // The whole text must equal what StartScriptFile and StopScriptFile produce for this game and
    // name.
    EXPECT_EQ(start, StartScriptFile(game.id, name)) << game.id;
    EXPECT_EQ(stop, StopScriptFile(game.id)) << game.id;
}

bool IsNameOfMoment(const std::string& name, const SYSTEMTIME& before,
                    const std::function<std::string(const SYSTEMTIME&)>& layout) {
    // Accepts a name made at any whole second from two seconds before before to two seconds after
    // now.
    for (const SYSTEMTIME& time : SecondsAround(before, LocalNow(), 2)) {
        if (name == layout(time)) {
            return true;
        }
    }
    return false;
}

void WraxApp::CheckLiveScripts(const SYSTEMTIME& before,
                               const std::function<std::string(const SYSTEMTIME&)>& layout) {
    // The name is read from the first game's start script, and every game's scripts must then
    // carry that same name.
    std::string name = DemoNameIn(StartScript(Games()[0]));
    EXPECT_TRUE(IsNameOfMoment(name, before, layout))
        << name << " is not the name of a moment since " << layout(before);
    for (const GameSetup& game : Games()) {
        CheckScriptsFor(game.game, StartScript(game), StopScript(game), name);
    }
    // A few bytes pinned here, so a slip in the script data shows too.
    const std::string record = "record \"" + name + "\"\r\n";
    // The record line sits after a blank line and is followed by echo in the first game's start
    // script.
    EXPECT_NE(StartScript(Games()[0]).find("\r\n\r\n" + record + "echo\r\n"), std::string::npos);
    // In the second game's start script, the record line sits between the two g_syncronousClients
    // settings.
    EXPECT_NE(StartScript(Games()[1])
                  .find("\r\n\r\nset g_syncronousClients 1\r\n" + record +
                        "set g_syncronousClients 0\r\n"),
              std::string::npos);
    EXPECT_NE(StopScript(Games()[0]).find("\r\n\r\nstop\r\necho\r\n"), std::string::npos);
    EXPECT_NE(StopScript(Games()[1]).find("\r\n\r\nstoprecord\r\n"), std::string::npos);
}

}  // namespace wrax::e2e
