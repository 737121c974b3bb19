#pragma once

// Severity of a log message, as handed to log callbacks.
enum class LogType {
    Error,
    Assert,
    Warning,
    Log,
    Exception,
};

const char* LogTypeName(LogType type);
