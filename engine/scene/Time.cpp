/*
 * Serves Time's getters and setters from the single TimeState behind Clock(). Inside a fixed step,
 * time and deltaTime switch to the fixed clock, so the same code can run in either kind of update.
 * A setter given a bad value logs an error and keeps the old one.
 */
#include "engine/scene/Time.h"

#include <cmath>

#include "engine/platform/Debug.h"
#include "engine/scene/detail/TimeState.h"

namespace detail {
TimeState& Clock() {
    static TimeState state;
    return state;
}
// Puts settings such as timeScale back to their defaults too, not just the counters.
void ResetClock() { Clock() = TimeState{}; }
}  // namespace detail

using detail::Clock;

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() { return Clock().inFixedStep ? Clock().fixedTime : Clock().time; }
float Time::deltaTime() { return Clock().inFixedStep ? Clock().fixedDeltaTime : Clock().deltaTime; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(Clock().fixedTime); }
float Time::timeScale() { return Clock().timeScale; }
float Time::maximumDeltaTime() { return Clock().maximumDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Clock().unscaledTime; }
float Time::unscaledDeltaTime() { return Clock().unscaledDeltaTime; }
int Time::frameCount() { return Clock().frameCount; }
bool Time::inFixedTimeStep() { return Clock().inFixedStep; }

// Subtracts in double and narrows last: near 100000 s neighbouring floats are about 0.008 s apart.
float Time::timeSinceLevelLoad() { return static_cast<float>(timeAsDouble() - Clock().levelLoadTime); }

float Time::realtimeSinceStartup() {
    const auto elapsed = std::chrono::steady_clock::now() - Clock().startup;
    return std::chrono::duration<float>(elapsed).count();
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // rejected.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Debug::LogError("Time.SetFixedDeltaTime: the step must be a positive number of seconds");
        return;
    }
    Clock().fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // Zero passes, unlike in the other two setters, because it is how time is stopped.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Debug::LogError("Time.SetTimeScale: the scale must be a finite number >= 0");
        return;
    }
    Clock().timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Debug::LogError("Time.SetMaximumDeltaTime: the cap must be a positive number of seconds");
        return;
    }
    Clock().maximumDeltaTime = seconds;
}
