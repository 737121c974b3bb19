#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"

struct ImDrawList;

// Draws the touch-controls kit over the game and works it with the mouse or fingers: the move
// joystick at the lower left, the buttons in a grid at the top right, the look touchpad between
// them, all clear of the build screen's own controls. A pointer belongs to the control it went
// down on until it lifts. Positions are window pixels with the origin at the top left (SDL and ImGui).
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
    static constexpr float kButtonSize = 72.0f, kButtonGap = 12.0f, kMargin = 20.0f;
    // Room kept for the build screen: its bottom bar, the rotate and mode buttons at the lower
    // left, and the look-at buttons above the bar at the right.
    static constexpr float kBottomBarHeight = 110.0f, kLeftColumnWidth = 170.0f, kRightBottomHeight = 160.0f;
    static constexpr float kTopBandHeight = 120.0f;  // the build screen's buttons along the top right

    // Where each control of the kit sits on a screen of `width` x `height`.
    static std::vector<Place> Layout(int width, int height);
    // The text on a button (the control's name, or a shorter one).
    static std::string Caption(const std::string& name);

    // The fingers still down among the engine's touches, in window pixels (origin top left).
    static std::vector<Pointer> HeldFingers(const std::vector<Touch>& touches, int height);
    // Sets every control's state from the pointers held down this frame (before the engine step).
    void Feed(const std::vector<Pointer>& held, int width, int height);
    // Draws the visible kit.
    void Draw(ImDrawList& list, int width, int height) const;

private:
    std::map<int, std::string> owner_;   // pointer id -> control it went down on
    std::map<int, Vector2> last_;        // pointer id -> position last frame (touchpad deltas)
    std::set<std::string> held_;         // buttons a pointer holds
};
