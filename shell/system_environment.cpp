#include "system_environment.h"

#include <windows.h>

#include <shellapi.h>

#include <cstring>
#include <vector>

#include "ansi_text.h"
#include "scoped_handle.h"
#include "settings.h"

namespace wrax {

namespace {

// A NUL-terminated wide path. A plain buffer, as std::wstring would bring the library's whole wide
// string, some 35 KB, into the exe.
using WidePath = std::vector<wchar_t>;

// The path in the ANSI code page, or nothing when a character has no ANSI form: a best-fit
// stand-in would name another folder.
std::optional<std::string> ToAnsi(const WidePath& path) {
    BOOL lossy = FALSE;
    int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), -1, nullptr, 0,
                                   nullptr, &lossy);
    if (size <= 0 || lossy) {
        return std::nullopt;
    }
    std::string ansi(static_cast<size_t>(size), '\0');
    if (WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, path.data(), -1, ansi.data(), size,
                            nullptr, &lossy) != size ||
        lossy) {
        return std::nullopt;
    }
    ansi.resize(static_cast<size_t>(size) - 1);
    return ansi;
}

// The exe's full path; empty when the system cannot give it.
WidePath ModulePath() {
    WidePath path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length + 1);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The user's programs to start at log-on, and this program's value there: the only one it writes.
constexpr const wchar_t* kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const wchar_t* kRunValue = L"Wrax";
// Where the Task Manager's Startup tab (and Settings, Apps, Startup) keeps a value of the same
// name for each Run value it was told about: 12 bytes, the first odd while turned off there (3;
// 2 when turned on again), then the time of the change. Windows starts nothing whose first byte
// is odd, and writing the Run value again leaves that mark as it is.
constexpr const wchar_t* kStartupApprovedKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

void Append(WidePath& text, const wchar_t* more) {
    text.insert(text.end(), more, more + lstrlenW(more));
}

// The long form of the path, as Windows gives it for a file that is there: an exe started
// through its 8.3 short path knows itself only by that. The path as it stands otherwise.
WidePath LongPath(const WidePath& path) {
    if (path.empty()) {
        return path;
    }
    WidePath longPath(path.size(), L'\0');
    for (;;) {
        DWORD length =
            GetLongPathNameW(path.data(), longPath.data(), static_cast<DWORD>(longPath.size()));
        if (length == 0) {
            return path;
        }
        if (length < longPath.size()) {
            longPath.resize(length + 1);
            return longPath;
        }
        longPath.resize(length);
    }
}

// The Run key's command for the program at `exe`: its quoted path, then the switch; empty when
// the path is unknown.
WidePath RunCommand(const WidePath& exe) {
    if (exe.empty()) {
        return {};
    }
    WidePath command = {L'"'};
    command.insert(command.end(), exe.begin(), exe.end() - 1);
    Append(command, L"\" ");
    Append(command, kHiddenSwitch);
    command.push_back(L'\0');
    return command;
}

// The Run key's value of this program, empty when there is none.
WidePath StoredRunCommand() {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS) {
        return {};
    }
    WidePath stored(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(stored.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValue, RRF_RT_REG_SZ, nullptr, stored.data(),
                     &bytes) != ERROR_SUCCESS) {
        return {};
    }
    return stored;
}

// The program a command starts, as Windows reads it: a quoted path, or the text up to the first
// space; empty for an empty command.
WidePath ProgramOf(const WidePath& command) {
    // An empty command line would give this program's own path.
    if (command.empty() || command[0] == L'\0') {
        return {};
    }
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(command.data(), &count);
    if (arguments == nullptr) {
        return {};
    }
    WidePath program;
    if (count > 0) {
        Append(program, arguments[0]);
        program.push_back(L'\0');
    }
    LocalFree(arguments);
    return program;
}

bool EqualIgnoringCaseOrdinal(const wchar_t* a, const wchar_t* b) {
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}

// True while the Task Manager keeps the Run value from starting anything. Its mark is 12 bytes;
// one too long for the buffer is no mark this program knows.
bool TurnedOffInTaskManager() {
    BYTE mark[64];
    DWORD bytes = sizeof mark;
    return RegGetValueW(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue, RRF_RT_REG_BINARY,
                        nullptr, mark, &bytes) == ERROR_SUCCESS &&
           bytes > 0 && (mark[0] & 1) != 0;
}

bool AddRunValue() {
    WidePath command = RunCommand(LongPath(ModulePath()));
    HKEY opened = nullptr;
    if (command.empty() || RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE,
                                           nullptr, &opened, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    OwnedKey key(opened);
    return RegSetValueExW(key.Get(), kRunValue, 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(command.data()),
                          static_cast<DWORD>(command.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
}

// True when the value is gone, or never was.
bool RemoveValue(const wchar_t* keyPath) {
    HKEY opened = nullptr;
    LSTATUS status = RegOpenKeyExW(HKEY_CURRENT_USER, keyPath, 0, KEY_SET_VALUE, &opened);
    if (status == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    if (status != ERROR_SUCCESS) {
        return false;
    }
    OwnedKey key(opened);
    status = RegDeleteValueW(key.Get(), kRunValue);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

// The ANSI file functions take paths up to MAX_PATH; the settings file's name must fit too.
bool FitsAnsiFunctions(const std::string& folder) {
    // The closing zero byte among them.
    return folder.size() + 1 + std::strlen(kSettingsFileName) + 1 <= MAX_PATH;
}

}  // namespace

bool StartedWithHiddenSwitch() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return false;
    }
    bool hidden = false;
    for (int i = 1; i < count; ++i) {
        hidden = hidden || EqualIgnoringCaseOrdinal(arguments[i], kHiddenSwitch);
    }
    LocalFree(arguments);
    return hidden;
}

bool SystemEnvironment::StartedHidden() {
    return StartedWithHiddenSwitch();
}

// Only a value that starts this very exe, however either path is spelled: one left by a copy
// that has moved since starts nothing or another copy. And only while the Task Manager lets it.
bool SystemEnvironment::StartsWithWindows() {
    WidePath stored = LongPath(ProgramOf(StoredRunCommand()));
    WidePath exe = LongPath(ModulePath());
    return !stored.empty() && !exe.empty() && EqualIgnoringCaseOrdinal(stored.data(), exe.data()) &&
           !TurnedOffInTaskManager();
}

void SystemEnvironment::SetStartWithWindows(bool on) {
    // Turned on from the menu, it is the player's own wish: the Task Manager's mark goes too, or
    // Windows would still start nothing. Both go when turned off.
    bool run = on ? AddRunValue() : RemoveValue(kRunKey);
    bool mark = RemoveValue(kStartupApprovedKey);
    // Nothing in the window would tell the failure: the warning sound does, and the menu's check
    // mark, read from the registry each time, stays as it was.
    if (!run || !mark) {
        MessageBeep(MB_ICONWARNING);
    }
}

std::optional<std::string> SystemEnvironment::ProgramFolder() {
    WidePath path = ModulePath();
    if (path.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> ansi = ToAnsi(path);
    if (!ansi || !FitsAnsiFunctions(*ansi)) {
        // The short form of the same path is plain ASCII and short, where the system keeps one.
        WidePath shortPath(path.size(), L'\0');
        DWORD length =
            GetShortPathNameW(path.data(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
        if (length == 0 || length >= shortPath.size()) {
            return std::nullopt;
        }
        ansi = ToAnsi(shortPath);
    }
    if (!ansi || !FitsAnsiFunctions(*ansi)) {
        return std::nullopt;
    }
    std::string folder(FolderOf(*ansi));
    if (folder.empty()) {
        return std::nullopt;
    }
    return folder;
}

}  // namespace wrax
