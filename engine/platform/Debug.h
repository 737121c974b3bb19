#pragma once
#include <exception>
#include <string>
#include <string_view>

#include "engine/platform/LogType.h"

// Logging. Every message goes to stderr, to the log file when one is open, and to the callbacks
// registered with Application::AddLogCallback. Safe to call from any thread; callbacks run on the
// logging thread. A message logged from inside a log callback skips the callbacks (no recursion).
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
    // Off: plain log lines go only to the file and the callbacks; warnings and errors still reach stderr.
    static void SetStderrVerbose(bool verbose);

    // Writes every message to `path` from now on, one a line as on stderr. An earlier file of that
    // name (the last run's) is moved to `previousPath` first. False, with the reason, when it fails.
    static bool OpenLogFile(const std::string& path, const std::string& previousPath, std::string* error = nullptr);
    static void CloseLogFile();
};
