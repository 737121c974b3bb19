#pragma once

class DependencyInjector;
class GameObject;
class Transform;

// The in-game menu's screens on the build canvas: the menu with its nine panels, the toast, the
// confirm, unsafe-save and export dialogs, the "Menu" button that opens it, and the scene objects it
// drives (exporter, colour correction). The menu's presenter sits on the canvas.
class InGameMenu {
public:
    // Call before the canvas's shell popups are added, so they draw over the menu.
    static GameObject* Build(Transform* canvas, DependencyInjector& injector);
};
