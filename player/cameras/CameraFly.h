#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"

// A free-fly camera: the mouse turns it, WASD move it in its own axes, Left Shift boosts the move
// the longer it is held (up to a cap per axis), and Space keeps the height.
class CameraFly final : public Behaviour {
public:
    float mainSpeed = 100.0f;
    float shiftAdd = 250.0f;     // boost per second of Shift held
    float maxShift = 1000.0f;    // cap on each axis of the boosted velocity
    float camSens = 0.25f;

    void Update() override;
    float runTime() const { return runTime_; }

private:
    Vector3 lastMouse_{255, 255, 255};
    bool haveMouse_ = false;
    float runTime_ = 1.0f;
};
