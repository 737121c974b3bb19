#pragma once
#include <string_view>

// The named axes of the player's input; the bindings file defines the keyboard and mouse side,
// the touch-controls layer the on-screen side.
struct Axes {
    std::string_view moveX = "Move Horizontal";
    std::string_view moveY = "Move Vertical";
    std::string_view lookX = "Look Horizontal";
    std::string_view lookY = "Look Vertical";
    std::string_view moveJoystick = "Move Joystick";
    std::string_view lookTouchpad = "Look Touchpad";
};
