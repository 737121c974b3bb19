#pragma once

class GameObject;

// The online screens as objects: the canvas with its panels, the error display and the game's HUD.
// Widgets carry unique names, so tests and the desktop's UI scripts reach them by name.
class OnlineCanvasBuilder {
public:
    // The online canvas (inactive until shown) with the mode choice as Front and the panels
    // "front", "onlineplayConnecting", "onlineplayListOfRooms", "onlineplayRoomPanel".
    static GameObject* BuildCanvas();
    // The error display on its own canvas, so that it stays when the online canvas closes.
    static GameObject* BuildErrorDisplay();
    // In-game chat window, overlay, players list and its commands.
    static GameObject* BuildGameHud();
};
