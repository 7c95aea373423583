#include "program.h"

#include <stdexcept>

#include "folder_picker.h"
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
#ifdef WRAX_TEST_HOOKS
    main_.SetFaultTarget(faults_);
#endif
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
        // A pass may replace the handles: take them afresh for every wait.
        const std::vector<HANDLE>& handles = watch_.Handles();
        DWORD count = static_cast<DWORD>(handles.size());
        DWORD woken = MsgWaitForMultipleObjectsEx(count, handles.data(), INFINITE, QS_ALLINPUT,
                                                  MWMO_INPUTAVAILABLE);
        if (woken == WAIT_FAILED) {
            // Never a reason to end: without the broken watches, or this once without any,
            // the messages still come.
            if (!watch_.DropBroken()) {
                WaitMessage();
            }
        } else if (woken - WAIT_OBJECT_0 < count) {
            WatchedFolder_Change(woken - WAIT_OBJECT_0);
        }
    }
}

void Program::WatchedFolder_Change(size_t index) {
#ifdef WRAX_TEST_HOOKS
    faults_.FolderChange();
#endif
    watch_.Rearm(index);
    controller_.DemoFolders_Change();
}

// Unless the window was closed, which shut the program down already, the shutdown runs now.
void Program::MessageLoop_End() {
    if (main_.Handle() != nullptr) {
        controller_.Form_Unload();
    }
}

std::optional<std::string> Program::BrowseForFolder(const std::string& title,
                                                    const std::string& current) {
    return wrax::BrowseForFolder(main_.Handle(), title, current);
}

std::array<size_t, kGameCount> Program::WatchFolders(const GameRoots& roots) {
    watch_.Watch(roots);
    return watch_.LeftOut();
}

void Program::CloseAllWindows() {
    help_.Close();
    main_.Destroy();
}

#ifdef WRAX_TEST_HOOKS
void LoopFaults::FolderChange() const {
    if (throwOnFolderChange_) {
        throw std::runtime_error("fault caused by a test");
    }
}

void LoopFaults::CauseFault(Fault fault) {
    switch (fault) {
        case Fault::ThrowOnFolderChange:
            throwOnFolderChange_ = true;
            break;
        case Fault::BreakFolderWatch:
            if (!watch_.Handles().empty()) {
                FindCloseChangeNotification(watch_.Handles().front());
            }
            break;
        case Fault::ThrowInHandler:
            break;
    }
}
#endif

}  // namespace wrax
