#include "program.h"

#include "explorer.h"
#include "folder_picker.h"
#include "test_hooks.h"
#include "window_class.h"

namespace wrax {

namespace {

// Tab, Enter and the arrow keys move between controls as in a dialog.
void DispatchWindowMessage(MSG& message) {
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    if (root != nullptr && IsDialogMessageA(root, &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

}  // namespace

Program::Program(HINSTANCE instance)
    : instance_(instance), help_(instance), main_(instance, controller_, help_) {
    test_hooks::Install(watch_);
    main_.SetModalPoll(watchPoll_);
}

int Program::Run() {
    if (!MainWindow::Register(instance_) || !HelpWindow::Register(instance_)) {
        return kFaultExitCode;
    }
    int exitCode = kFaultExitCode;
    try {
        if (main_.Create()) {
            exitCode = RunMessageLoop();
        }
    } catch (...) {
        exitCode = kFaultExitCode;
    }
    try {
        MessageLoop_End();
    } catch (...) {
        exitCode = kFaultExitCode;
    }
    return exitCode;
}

// Waits for a window message or a change in a watched folder, whichever comes first; the
// program uses no time while neither happens. Returns the exit code.
int Program::RunMessageLoop() {
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                return static_cast<int>(message.wParam);
            }
            DispatchWindowMessage(message);
        }
        HandleChanges(INFINITE);
    }
}

// Handles every change in a watched folder until a message is waiting or the time is out.
void Program::HandleChanges(DWORD timeoutMs) {
    for (;;) {
        // A pass may replace the handles: take them afresh for every wait.
        const std::vector<HANDLE>& handles = watch_.Handles();
        DWORD count = static_cast<DWORD>(handles.size());
        DWORD woken = MsgWaitForMultipleObjectsEx(count, handles.data(), timeoutMs, QS_ALLINPUT,
                                                  MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED) {
            // Never a reason to end: without the broken watches, or this once without any,
            // the messages still come. The next pass watches afresh.
            if (!watch_.DropBroken()) {
                if (timeoutMs == INFINITE) {
                    WaitMessage();
                }
                return;
            }
        } else if (woken - WAIT_OBJECT_0 < count) {
            WatchedFolder_Change(woken - WAIT_OBJECT_0);
        } else {
            return;
        }
    }
}

void Program::WatchedFolder_Change(size_t index) {
    test_hooks::FolderChange();
    std::string folder = watch_.FolderOf(index);
    watch_.Rearm(index);
    controller_.DemoFolders_Change(folder);
}

// Unless the window was closed, which shut the program down already, the shutdown runs now.
void Program::MessageLoop_End() {
    if (main_.Handle() != nullptr) {
        controller_.Form_Unload();
    }
}

void Program::CloseHelp() {
    if (help_.IsVisible()) {
        help_.Close();
    }
}

std::optional<std::string> Program::BrowseForFolder(const std::string& title,
                                                    const std::string& current) {
    std::optional<std::string> folder;
    main_.RunModal([&] { folder = wrax::BrowseForFolder(main_.Handle(), title, current); });
    return folder;
}

std::vector<WatchState> Program::WatchFolders(const std::vector<WatchTarget>& targets) {
    return watch_.Watch(targets);
}

std::vector<std::string> Program::FoldersChanged() {
    return watch_.Signalled();
}

void Program::ShowInExplorer(const std::string& folder, const std::string& selected) {
    // The player clicked for a window that does not come: the warning sound says so.
    if (!OpenInExplorer(folder, selected)) {
        MessageBeep(MB_ICONWARNING);
    }
}

void Program::CloseAllWindows() {
    help_.Close();
    main_.Destroy();
}

}  // namespace wrax
