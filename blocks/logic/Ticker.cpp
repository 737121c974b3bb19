/*
 * Runs the endless coroutine that raises the tick events and paces itself by the measured time
 * between ticks.
 */
#include "blocks/logic/Ticker.h"

#include <algorithm>
#include <numeric>

#include "core/EventBus.h"
#include "engine/scene/Time.h"

// An average of 0.0252 s is 0.0002 too long; times 50 that is 0.01, so the wait is 0.015 s. From
// 0.0255 s on it is 0.
float Ticker::NextWait(float averageInterval) {
    return std::max(0.0f, kTickLength - 50.0f * std::max(0.0f, averageInterval - kTickLength));
}

float Ticker::averageInterval() const {
    if (intervals_.empty()) return 0;
    return std::accumulate(intervals_.begin(), intervals_.end(), 0.0f) / static_cast<float>(intervals_.size());
}

void Ticker::Start() { StartCoroutine(TickRoutine()); }

void Ticker::OnDestroy() { StopAllCoroutines(); }

Routine Ticker::TickRoutine() {
    co_await WaitForSeconds{kTickLength};
    EventBus::DispatchEvent("OnFirstTick");
    // Gives the first "OnTick" a start to measure its interval from.
    lastTickTime_ = Time::time();
    co_await WaitForSeconds{kTickLength};
    for (;;) {
        const float now = Time::time();
        intervals_.push_back(now - lastTickTime_);
        // The average covers the latest intervals only, so an old slow spell drops out.
        if (intervals_.size() > kMaxIntervals) intervals_.pop_front();
        const float average = averageInterval();
        lastTickTime_ = now;
        EventBus::DispatchEvent("OnTick");
        lastWait_ = NextWait(average);
        if (lastWait_ > 0.0f)
            co_await WaitForSeconds{lastWait_};
        else
            co_await WaitForNextFrame{};  // never twice in one frame
    }
}
