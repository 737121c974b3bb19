#pragma once
#include <optional>

// Measures a fall from the step the body leaves the ground (not on a ladder) to the step it lands,
// and on landing gives the damage: the nearest integer (halves to even) to distance × multiplier,
// only above the threshold.
class FallTracker {
public:
    float threshold = 3.0f;
    float multiplier = 3.5f;

    // One physics step, before the move; `height` is the body's height now.
    std::optional<int> Step(bool grounded, bool climbing, float height);
    // Forgets the fall in progress (a ladder caught the body, or it was put back into the world).
    void Reset() {
        falling_ = false;
        distance_ = 0.0f;
    }

    bool falling() const { return falling_; }
    float distance() const { return distance_; }

private:
    bool falling_ = false;
    float startHeight_ = 0.0f;
    float distance_ = 0.0f;
};
