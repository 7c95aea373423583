// What the controller shows in the main window and its notification-area icon. The main window
// provides these; the tests provide a recording fake.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app_state.h"
#include "scripts.h"

namespace wrax {

enum class IconLook { Normal, Warning };

// A game's emblem: greyed while its folder holds no game program, in colour while a recording is
// safe, warning-marked while one could be lost.
enum class EmblemLook { Greyed, Colour, Warning };

// What the player chose in the icon's menu.
enum class IconCommand { None, Show, OpenDemos, RecentDemo, StartWithWindows, Exit };

struct IconChoice {
    IconCommand command;
    // For RecentDemo: which of IconMenu::recentDemos, from 0.
    size_t recent;
};

// What the icon's menu offers at the moment it opens.
struct IconMenu {
    // "Open demos folder": there is a folder to open.
    bool openDemos;
    // The check mark of "Start with Windows".
    bool startsWithWindows;
    // The items of "Recent demos", newest first; without any, no such submenu.
    std::vector<std::string> recentDemos;
};

// A place on the screen in pixels: on a screen left of or above the primary one, negative.
struct ScreenPoint {
    int x;
    int y;
};

// The two boxes the demo's name is made of.
struct NameBoxes {
    std::string prefix;
    std::string format;
};

class MainView {
  public:
    virtual ~MainView() = default;

    virtual void SetInstructions(const std::string& text) = 0;
    virtual NameBoxes ReadNameBoxes() = 0;
    virtual void SetPrefix(const std::string& text) = 0;
    virtual void SetFormat(const std::string& text) = 0;
    virtual void SetFolderBox(const GameInfo& game, const std::string& text) = 0;
    virtual void FocusReady() = 0;
    // The name the start key records next, shown with the prefix and format boxes.
    virtual void SetNamePreview(const std::string& name) = 0;
    // The game's emblem in colour, greyed or marked with a warning, and what it means in words.
    virtual void ShowGameState(const GameInfo& game, EmblemLook look,
                               const std::string& description) = 0;

    virtual void ShowMain() = 0;
    virtual void HideMain() = 0;
    virtual void SetMainNormal() = 0;

    // The notification-area icon that stands for the hidden window.
    virtual void AddIcon() = 0;
    virtual void RemoveIcon() = 0;
    // Applies whether the icon is shown or not, so it is right when it is next added.
    virtual void SetIconLook(IconLook look, const std::string& tip) = 0;
    // Shows the icon's menu at `at` and returns once the player chose or dismissed it.
    virtual IconChoice ChooseFromIconMenu(const IconMenu& menu, ScreenPoint at) = 0;
};

}  // namespace wrax
