#pragma once
#include <string_view>
#include <vector>

#include "engine/input/ActionEvent.h"
#include "engine/math/Vector2.h"

class TouchControl;

// The touch-controls kit by name: whether a control exists, a button's Down / Press / Up, a
// joystick's or touchpad's two axes, and one switch that shows or hides every control. A control
// registers when enabled and leaves when disabled; a later one of the same name replaces it (a
// re-created layer re-registers its controls). Unknown names read false / zero.
class TouchControls {
public:
    static bool Exists(std::string_view name);
    static bool GetButton(std::string_view name, ActionEvent event);
    static Vector2 GetAxes(std::string_view name);
    static TouchControl* Find(std::string_view name);
    static std::vector<TouchControl*> All();

    static void ShowAll(bool shown);
    static bool shown();

    static void Register(TouchControl& control);
    static void Unregister(TouchControl& control);
    // Brings every control's injected state into this frame (an engine input hook calls it).
    static void BeginFrame();
};
