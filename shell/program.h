// The program: owns the controller, the environment, the windows (the main window owns the
// notification-area icon) and the folder watch; carries out each of the controller's requests by
// handing it to the part that does it, and runs the message loop, which waits on the watch as well
// as on messages.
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

class Program final : public ShellOps, public ModalPoll {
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
    void SetInstructions(const std::string& text) override { main_.SetInstructions(text); }
    std::string ReadPrefix() override { return main_.ReadPrefix(); }
    std::string ReadFormat() override { return main_.ReadFormat(); }
    void SetPrefix(const std::string& text) override { main_.SetPrefix(text); }
    void SetFormat(const std::string& text) override { main_.SetFormat(text); }
    void SetFolderBox(const GameInfo& game, const std::string& text) override {
        main_.SetFolderBox(game, text);
    }
    void FocusReady() override { main_.FocusReady(); }
    void SetNamePreview(const std::string& name) override { main_.SetNamePreview(name); }
    void ShowGameState(const GameInfo& game, GameOutcome::State state,
                       const std::string& description) override {
        main_.ShowGameState(game, state, description);
    }
    void ShowMain() override { main_.ShowMain(); }
    void HideMain() override { main_.HideMain(); }
    void SetMainNormal() override { main_.SetMainNormal(); }
    bool IsHelpVisible() override { return help_.IsVisible(); }
    void CloseHelp() override { help_.Close(); }
    void AddIcon() override { main_.AddIcon(); }
    void RemoveIcon() override { main_.RemoveIcon(); }
    void SetIconLook(IconLook look, const std::string& tip) override {
        main_.SetIconLook(look, tip);
    }
    std::optional<std::string> BrowseForFolder(const std::string& title,
                                               const std::string& current) override;
    std::array<size_t, kGameCount> WatchFolders(const std::vector<WatchTarget>& targets) override;
    void StopTimer() override { main_.StopTimer(); }
    void CloseAllWindows() override;

    // ModalPoll
    void ModalLoop_Tick() override;

  private:
    int RunMessageLoop();
    void HandleChanges(DWORD timeoutMs);
    void WatchedFolder_Change(size_t index);
    void MessageLoop_End();

    HINSTANCE instance_;
    HelpWindow help_;
    FolderWatch watch_;
    SystemEnvironment environment_;
    Controller controller_{*this, environment_};
    MainWindow main_;
};

}  // namespace wrax
