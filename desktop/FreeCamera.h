#pragma once
#include "engine/scene/Behaviour.h"

// Flies its object: WASD (the Horizontal and Vertical axes) along the view, Q and E down and up,
// Shift for speed; the mouse turns the view while the right button is held.
class FreeCamera final : public Behaviour {
public:
    float speed = 6.0f;           // metres per second
    float fastFactor = 4.0f;      // with Shift
    float degreesPerUnit = 2.5f;  // per unit of "Mouse X" / "Mouse Y"

    void Start() override;
    void Update() override;

private:
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};
