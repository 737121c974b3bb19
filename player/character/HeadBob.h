#pragma once
#include "engine/scene/Behaviour.h"

// The head-bob of the character package: a step cycle that runs with the distance walked, and
// small position (metres) and tilt (degrees) offsets that follow it. The controller advances it
// once per physics step.
class HeadBob final : public Behaviour {
public:
    float strideLength = 1.6f;  // metres per full cycle (two steps)
    float bobHeight = 0.05f;
    float bobSide = 0.03f;
    float tiltDegrees = 0.8f;

    float cycle() const { return cycle_; }
    float xPos() const { return xPos_; }
    float yPos() const { return yPos_; }
    float xTilt() const { return xTilt_; }
    float yTilt() const { return yTilt_; }

    // `speed` m/s over `dt` seconds; offsets ease back to rest while not moving on foot.
    void Advance(float speed, bool onFoot, float dt);

private:
    float cycle_ = 0, xPos_ = 0, yPos_ = 0, xTilt_ = 0, yTilt_ = 0;
};
