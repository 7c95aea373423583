#include "single_instance.h"

#include <sddl.h>

#include <vector>

#include "texts.h"
#include "window_classes.h"

namespace wrax {

namespace {

// A copy started twice in quick succession may not have its window yet.
constexpr int kFindAttempts = 40;
constexpr DWORD kFindPauseMs = 50;
// A copy that answers shows its window at once; one that takes longer is busy or hung.
constexpr UINT kAnswerTimeoutMs = 5000;

// The user's SID as text; a user's name could be reused by another account.
std::string UserSid() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) {
        return {};
    }
    OwnedHandle token(opened);
    DWORD size = 0;
    GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::string sid;
    char* text = nullptr;
    if (size != 0 && GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size) &&
        ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        sid = text;
        LocalFree(text);
    }
    return sid;
}

// The running copy's main window; nullptr when none appeared within the attempts.
HWND FindRunningWindow() {
    for (int attempt = 0; attempt < kFindAttempts; ++attempt) {
        HWND running = FindWindowA(kMainWindowClass, nullptr);
        if (running != nullptr) {
            return running;
        }
        Sleep(kFindPauseMs);
    }
    return nullptr;
}

}  // namespace

bool InstanceLock::Acquire() {
    // "Local\" is the log-on session's namespace; the SID keeps apart another user's copy run
    // in the same session.
    std::string name = "Local\\Wrax." + UserSid();
    HANDLE mutex = CreateMutexA(nullptr, FALSE, name.c_str());
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    mutex_.Reset(mutex);
    return mutex == nullptr || !existed;
}

bool ShowRunningCopy() {
    UINT message = RegisterWindowMessageA(kStartAgainMessage);
    HWND running = FindRunningWindow();
    if (running != nullptr && message != 0) {
        DWORD processId = 0;
        // Only the foreground process may let another set the foreground window.
        if (GetWindowThreadProcessId(running, &processId) != 0) {
            AllowSetForegroundWindow(processId);
        }
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(running, message, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                                &answer) != 0) {
            return true;
        }
        // Busy or hung: the request waits in its queue, and the window comes up once the copy
        // handles messages again.
        PostMessageA(running, message, 0, 0);
    }
    // Ending without a word would leave the user wondering why nothing came up.
    MessageBoxA(nullptr, NoAnswerText().c_str(), kMainWindowCaption, MB_OK | MB_ICONWARNING);
    return false;
}

}  // namespace wrax
