// The program: owns the controller, the environment, the windows (the main window owns the
// notification-area icon) and the folder watch; carries out the controller's requests that are not
// the main window's own, and runs the message loop, which waits on the watch as well as on
// messages.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>

#include "controller.h"
#include "folder_watch.h"
#include "help_window.h"
#include "main_window.h"
#include "shell_ops.h"
#include "system_environment.h"

namespace wrax {

class Program final : public ShellOps {
  public:
    explicit Program(HINSTANCE instance);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Registers the window classes and creates the main window, which runs the startup
    // sequence; then handles messages and folder changes until the program ends. However it
    // ends, by WM_QUIT from any program or by a fault, the shutdown has run by then.
    // The exit code.
    int Run();

    // ShellOps
    void CloseHelp() override;
    std::optional<std::string> BrowseForFolder(const std::string& title,
                                               const std::string& current) override;
    std::vector<WatchState> WatchFolders(const std::vector<WatchTarget>& targets) override;
    std::vector<std::string> FoldersChanged() override;
    void ShowInExplorer(const std::string& folder, const std::string& selected) override;
    void CloseAllWindows() override;

  private:
    // The About message and the folder browser wait in loops of their own, not on the watch. A
    // member rather than a second base of Program: a class of two bases brings its own kind of
    // type information into the exe.
    class WatchPoll final : public ModalPoll {
      public:
        explicit WatchPoll(Program& program) : program_(program) {}
        void ModalLoop_Tick() override { program_.HandleChanges(0); }

      private:
        Program& program_;
    };

    int RunMessageLoop();
    void HandleChanges(DWORD timeoutMs);
    void WatchedFolder_Change(size_t index);
    void MessageLoop_End();

    HINSTANCE instance_;
    HelpWindow help_;
    FolderWatch watch_;
    SystemEnvironment environment_;
    // Made before the controller, which keeps it as its view.
    MainWindow main_;
    Controller controller_{main_, *this, environment_};
    WatchPoll watchPoll_{*this};
};

}  // namespace wrax
