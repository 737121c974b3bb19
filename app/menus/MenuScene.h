#pragma once

#include <functional>
#include <string_view>

class GameObject;

// The menu scene "Menu": splash, main menu, play screen, world choice, create and slots screens,
// loading overlay, language picker and the shell's popups, as sibling panels of one canvas. Widgets
// carry unique names, so tests and UI scripts reach them by name.
class MenuScene {
public:
    static constexpr std::string_view kName = "Menu";

    static void Register();
    // Builds the scene's objects into the open scene; returns the canvas.
    static GameObject* Build();

    // Readies online play (web client, error display, game HUD) before the online screens first
    // open from the play screen; the program installs it. None: the screens open as they are.
    static inline std::function<void()> PrepareOnline;
};
