#pragma once
#include <string_view>

#include "engine/input/ActionEvent.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Behaviour.h"

// One on-screen control of the touch-controls kit, known by its object's name while enabled: a
// joystick or touchpad (two axes, -1..1) or a button (held state, with Down and Up on the frames it
// changes). The desktop draws and feeds them; tests inject their state. A state set during a frame
// is seen from the next frame on, like engine input.
class TouchControl final : public Behaviour {
public:
    enum class Kind { Joystick, Touchpad, Button };

    Kind kind = Kind::Button;

    // Injection (desktop front end, tests).
    void SetHeld(bool held) { pendingHeld_ = held; }
    void SetAxes(const Vector2& axes) { pendingAxes_ = axes; }

    bool Get(ActionEvent event) const;
    Vector2 axes() const { return axes_; }

    // Applies the injected state: called once per frame before game code reads it.
    void BeginFrame();

    void OnEnable() override;
    void OnDisable() override;

private:
    bool pendingHeld_ = false, held_ = false, wasHeld_ = false;
    Vector2 pendingAxes_, axes_;
};
