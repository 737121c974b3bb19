#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"

struct ImDrawList;

// Draws the touch-controls kit over the game and works it with the mouse or fingers: the move
// joystick at the lower left, the look touchpad over the rest of the lower right, the buttons in a
// column at the right edge. A pointer belongs to the control it went down on until it lifts.
// Positions are window pixels with the origin at the top left (SDL and ImGui).
class TouchControlsFrontEnd {
public:
    struct Pointer {
        int id;
        Vector2 position;
    };
    struct Place {
        std::string name;
        Rect area;  // x, y of the top-left corner, width, height
        bool round = false;
    };

    static constexpr float kJoystickRadius = 90.0f;
    static constexpr float kTouchpadScale = 0.1f;  // axis units per pixel, as the mouse's

    // Where each control of the kit sits on a screen of `width` x `height`.
    static std::vector<Place> Layout(int width, int height);

    // Sets every control's state from the pointers held down this frame (before the engine step).
    void Feed(const std::vector<Pointer>& held, int width, int height);
    // Draws the visible kit.
    void Draw(ImDrawList& list, int width, int height) const;

private:
    std::map<int, std::string> owner_;   // pointer id -> control it went down on
    std::map<int, Vector2> last_;        // pointer id -> position last frame (touchpad deltas)
};
