/*
 * Turns grounded and height readings into a single damage value on landing.
 */
#include "player/character/FallTracker.h"

#include "engine/math/Mathf.h"

std::optional<int> FallTracker::Step(bool grounded, bool climbing, float height) {
    if (!grounded) {
        if (falling_) distance_ = startHeight_ - height;
        else if (!climbing) {
            falling_ = true;
            startHeight_ = height;
        }
        return std::nullopt;
    }
    if (!falling_) return std::nullopt;
    falling_ = false;
    std::optional<int> damage;
    // A fall of 5 with the default multiplier gives 17.5, which rounds to 18.
    if (distance_ > threshold) damage = Mathf::RoundToInt(distance_ * multiplier);
    distance_ = 0.0f;
    return damage;
}
