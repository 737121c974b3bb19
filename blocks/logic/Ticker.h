#pragma once

#include <deque>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Routine.h"

// The one clock of all signal logic: "OnFirstTick" once, one tick length after the ticker starts,
// then "OnTick" nominally every 0.025 s of game time. When the measured average interval runs long,
// the next wait is shortened by 50 times the excess, down to 0 (the next frame); ticks never come
// more than once per frame and stop while game time stands still.
class Ticker final : public Behaviour {
public:
    static constexpr float kTickLength = 0.025f;
    static constexpr size_t kMaxIntervals = 50;

    // The wait after a tick for a given average interval.
    static float NextWait(float averageInterval);
    float averageInterval() const;
    size_t intervalCount() const { return intervals_.size(); }
    float lastWait() const { return lastWait_; }

    void Start() override;
    void OnDestroy() override;

private:
    Routine TickRoutine();

    float lastTickTime_ = 0;
    float lastWait_ = kTickLength;
    std::deque<float> intervals_;
};
