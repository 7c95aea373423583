#include "single_instance.h"

#include <sddl.h>

#include <vector>

#include "window_classes.h"

namespace wrax {

namespace {

// A copy started twice in quick succession may not have its window yet.
constexpr int kFindAttempts = 40;
constexpr DWORD kFindPauseMs = 50;

// The user's SID as text; a user's name could be reused by another account.
std::string UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::string sid;
    char* text = nullptr;
    if (size != 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    CloseHandle(token);
    return sid;
}

}  // namespace

InstanceLock::~InstanceLock() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

bool InstanceLock::Acquire() {
    // "Local\" is the log-on session's namespace; the SID keeps apart another user's copy run
    // in the same session.
    std::string name = "Local\\Wrax." + UserSid();
    mutex_ = CreateMutexA(nullptr, FALSE, name.c_str());
    return mutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
}

bool ShowRunningCopy() {
    UINT message = RegisterWindowMessageA(kStartAgainMessage);
    if (message == 0) {
        return false;
    }
    for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
        HWND running = FindWindowA(kMainWindowClass, nullptr);
        DWORD processId = 0;
        if (running != nullptr && GetWindowThreadProcessId(running, &processId) != 0) {
            // Only the program in the foreground may hand the foreground on.
            AllowSetForegroundWindow(processId);
            return PostMessageA(running, message, 0, 0) != FALSE;
        }
        Sleep(kFindPauseMs);
    }
    return false;
}

}  // namespace wrax
