#pragma once

#include <functional>
#include <string>

// One stopwatch for the whole program, for timing a step into the log.
class StopwatchLog {
public:
    // Resets and starts it.
    static void Begin();
    // Stops it and logs "<label>: <whole milliseconds>"; returns the milliseconds.
    static long long StopAndLog(const std::string& label);
    // Begin, one call of `action`, StopAndLog.
    static void Measure(const std::function<void()>& action, const std::string& label);
};
