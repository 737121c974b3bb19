#include "engine/platform/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/platform/detail/LogHub.h"

namespace {

std::atomic<bool> gStderr{true};
thread_local int tInCallback = 0;

std::mutex& StderrMutex() {
    static std::mutex m;
    return m;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view message) {
    const std::string text(message);
    if (gStderr.load()) {
        std::lock_guard lock(StderrMutex());
        if (type == LogType::Log) {
            std::fprintf(stderr, "%s\n", text.c_str());
        } else {
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
        }
        std::fflush(stderr);
    }
    if (tInCallback > 0 || !detail::LogHub::HasCallbacks()) return;
    // Skip CaptureStackTrace, Write and the public Debug entry point.
    const std::string stack = detail::CaptureStackTrace(2);
    ++tInCallback;
    detail::LogHub::Raise(text, stack, type);
    --tInCallback;
}

void Debug::Log(std::string_view message) { Write(LogType::Log, message); }
void Debug::LogWarning(std::string_view message) { Write(LogType::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogType::Error, message); }
void Debug::LogException(std::string_view message) { Write(LogType::Exception, message); }

void Debug::LogException(const std::exception& e) {
    Write(LogType::Exception, std::string("Exception: ") + e.what());
}

void Debug::Assert(bool condition, std::string_view message) {
    if (condition) return;
    Write(LogType::Assert, std::string("Assertion failed") + (message.empty() ? "" : ": ") + std::string(message));
}

void Debug::SetStderrEnabled(bool enabled) { gStderr.store(enabled); }
bool Debug::stderrEnabled() { return gStderr.load(); }
