/*
 * Times a step from one shared start point and logs the elapsed milliseconds. A nested Measure
 * moves the start of the outer one.
 */
#include "online/session/StopwatchLog.h"

#include <chrono>

#include "engine/platform/Debug.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point& Started() {
    static Clock::time_point started = Clock::now();
    return started;
}

}  // namespace

void StopwatchLog::Begin() { Started() = Clock::now(); }

long long StopwatchLog::StopAndLog(const std::string& label) {
    // The cast cuts off fractions, so 1.9 ms logs as 1.
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - Started()).count();
    Debug::Log(label + ": " + std::to_string(ms));
    return ms;
}

void StopwatchLog::Measure(const std::function<void()>& action, const std::string& label) {
    Begin();
    action();
    StopAndLog(label);
}
