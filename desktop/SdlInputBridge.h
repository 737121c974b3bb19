#pragma once
#include "engine/input/KeyCode.h"

struct SDL_Window;
union SDL_Event;

// Turns SDL events into engine input (InputInjector): keys, mouse buttons, motion and wheel,
// fingers, typed text. Positions become drawable pixels with the origin at the bottom-left.
// Also applies the game's cursor wishes (lock, visibility) to the window each frame.
class SdlInputBridge {
public:
    explicit SdlInputBridge(SDL_Window* window);

    /// Feeds one event; returns false when it asks the program to quit.
    bool Handle(const SDL_Event& event);
    void ApplyCursor();

    static KeyCode MapKey(int sdlKeycode);

private:
    float PixelsPerPointX() const;
    float PixelsPerPointY() const;

    SDL_Window* window_;
    bool relative_ = false;
    bool skipWarp_ = false;  // the first motion after locking is the warp to the centre
};
