#pragma once
#include <exception>
#include <string_view>

#include "engine/platform/LogType.h"

// Logging. Every message goes to stderr and to the callbacks registered with
// Application::AddLogCallback. Safe to call from any thread; callbacks run on the logging thread.
// A message logged from inside a log callback goes to stderr only (no recursion).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void LogException(std::string_view message);
    // Logs "Assertion failed: message" as LogType::Assert when the condition is false.
    static void Assert(bool condition, std::string_view message = {});
    static void Write(LogType type, std::string_view message);

    // Stderr output can be turned off (tests that provoke errors on purpose); callbacks still run.
    static void SetStderrEnabled(bool enabled);
    static bool stderrEnabled();
};
