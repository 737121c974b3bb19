/*
 * Advances a cycle by distance walked and eases the sway, lift and tilt offsets towards sine waves
 * of it.
 */
#include "player/character/HeadBob.h"

#include <cmath>

#include "engine/math/Mathf.h"

void HeadBob::Advance(float speed, bool onFoot, float dt) {
    const bool moving = onFoot && speed > 0.01f;
    if (moving) cycle_ += speed * dt / strideLength;
    const float phase = cycle_ * 2.0f * Mathf::PI;
    const float amount = moving ? Mathf::Clamp01(speed / 4.25f) : 0.0f;
    // At dt 0.02 this is 0.2, closing a fifth of the gap; the clamp prevents overshoot.
    const float k = Mathf::Clamp01(dt * 10.0f);
    xPos_ = Mathf::Lerp(xPos_, std::sin(phase) * bobSide * amount, k);
    yPos_ = Mathf::Lerp(yPos_, std::fabs(std::sin(phase)) * bobHeight * amount, k);
    xTilt_ = Mathf::Lerp(xTilt_, std::sin(phase * 2.0f) * tiltDegrees * 0.5f * amount, k);
    yTilt_ = Mathf::Lerp(yTilt_, std::sin(phase) * tiltDegrees * amount, k);
}
