// Starting wrax.exe while it runs: the new process shows the running one's window and ends
// without writing anything.
#include "control_ids.h"
#include "window_classes.h"
#include "scripts.h"
#include "wrax_app.h"

namespace wrax::e2e {
namespace {

class SecondStart : public WraxApp {
  protected:
    // Starts `exe`; an empty record when it could not be started.
    static PROCESS_INFORMATION Launch(const std::string& exe) {
        std::string commandLine = "\"" + exe + "\"";
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (!CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process)) {
            return {};
        }
        return process;
    }
    // Runs `exe` to its end; its exit code, or -1 when it did not end in time.
    static long RunToEnd(const std::string& exe) {
        PROCESS_INFORMATION process = Launch(exe);
        if (process.hProcess == nullptr) {
            return -1;
        }
        DWORD code = 0;
        bool ended = WaitForSingleObject(process.hProcess, kStartTimeoutMs) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process.hProcess, &code);
        if (!ended) {
            TerminateProcess(process.hProcess, 1);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return ended ? static_cast<long>(code) : -1;
    }
};

TEST_F(SecondStart, ShowsTheRunningWindowAndWritesNothing) {
    // Another copy with settings of its own: had it run, it would write scripts into its own
    // game folder and its settings file when it ends.
    temp_.MakeFolder("other\\q3\\baseq3");
    Write("other\\q3\\quake3.exe", "");
    const std::string otherSettings = "Q3Folder=" + Path("other\\q3\\") + "\r\n";
    Write("other\\wrax.ini", otherSettings);
    ASSERT_TRUE(CopyFileA(Path("wrax.exe").c_str(), Path("other\\wrax.exe").c_str(), TRUE));
    const std::string settings = Read("wrax.ini");
    ASSERT_TRUE(Start());

    for (const char* exe : {"wrax.exe", "other\\wrax.exe"}) {
        SCOPED_TRACE(exe);
        Click(cmdReady);
        ASSERT_TRUE(WaitUntil([&] { return !MainVisible() && IconShown(); }));

        EXPECT_EQ(RunToEnd(Path(exe)), 0);
        EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }))
            << "the running window was not shown";
        EXPECT_EQ(OwnWindows(kMainWindowClass).size(), 1u);
    }
    EXPECT_EQ(Read("wrax.ini"), settings);
    EXPECT_EQ(Read("other\\wrax.ini"), otherSettings);
    EXPECT_FALSE(Exists(std::string("other\\q3\\baseq3\\") + kStartScriptName));
    EXPECT_TRUE(Running());
}

TEST_F(SecondStart, ARunningCopyThatDoesNotAnswerIsToldOfAndComesUpLater) {
    ASSERT_TRUE(Start());
    Click(cmdReady);
    ASSERT_TRUE(WaitUntil([&] { return !MainVisible() && IconShown(); }));

    // The running copy hangs: its one thread handles no message.
    ASSERT_NE(SuspendThread(process_.hThread), static_cast<DWORD>(-1));
    PROCESS_INFORMATION second = Launch(Path("wrax.exe"));
    HWND box = nullptr;
    WaitUntil(
        [&] {
            for (HWND dialog : WindowsOf(second.dwProcessId, "#32770")) {
                box = IsWindowVisible(dialog) ? dialog : box;
            }
            return box != nullptr;
        },
        kStartTimeoutMs);
    std::string said;
    for (HWND child : ChildrenOf(box)) {
        said += TextOf(child) + "\n";
    }
    ResumeThread(process_.hThread);
    EXPECT_NE(said.find("Wrax is already running, but it does not answer."), std::string::npos)
        << "the second start said: " << said;

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(second.hProcess, kStepTimeoutMs), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(second.hProcess, &code));
    EXPECT_EQ(code, 1u);
    TerminateProcess(second.hProcess, 1);
    CloseHandle(second.hThread);
    CloseHandle(second.hProcess);
    EXPECT_TRUE(WaitUntil([&] { return MainVisible() && !IconShown(); }))
        << "the running window did not come up once the copy answered again";
    EXPECT_EQ(OwnWindows(kMainWindowClass).size(), 1u);
}

}  // namespace
}  // namespace wrax::e2e
