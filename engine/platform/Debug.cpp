/*
 * Sends each message to stderr, to an optional log file and then to the registered log callbacks.
 * The public logging calls all end in Write, which prints under one output mutex and raises
 * callbacks after releasing it. Opening and closing the log file take the same mutex, so the file
 * cannot change in the middle of a line.
 */
#include "engine/platform/Debug.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "engine/platform/detail/LogHub.h"

namespace {

std::atomic<bool> gStderr{true};
std::atomic<bool> gStderrVerbose{true};
// Callback depth of this thread. A message logged inside a callback is still printed but not
// raised again, which would recurse without end.
thread_local int tInCallback = 0;

// Guards stderr and the log file.
std::mutex& OutputMutex() {
    static std::mutex m;
    return m;
}

// Returns a reference so callers can replace the pointer; hold OutputMutex while using it.
std::FILE*& LogFile() {
    static std::FILE* file = nullptr;
    return file;
}

void WriteLine(std::FILE* to, LogType type, const std::string& text) {
    if (type == LogType::Log) std::fprintf(to, "%s\n", text.c_str());
    else std::fprintf(to, "[%s] %s\n", LogTypeName(type), text.c_str());
    // Flushing each line keeps the log complete up to a crash.
    std::fflush(to);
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
    // Reached only for a value outside the enum.
    return "Log";
}

void Debug::Write(LogType type, std::string_view message) {
    const std::string text(message);
    {
        std::lock_guard lock(OutputMutex());
        // The verbose switch silences plain Log messages on stderr alone; the file still receives
        // them.
        if (gStderr.load() && (type != LogType::Log || gStderrVerbose.load())) WriteLine(stderr, type, text);
        if (std::FILE* file = LogFile()) WriteLine(file, type, text);
    }
    // The lock is already released, so a callback can log without deadlocking. Leaving here also
    // saves the stack capture when nobody listens.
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
    // An empty message gives "Assertion failed" without the colon.
    Write(LogType::Assert, std::string("Assertion failed") + (message.empty() ? "" : ": ") + std::string(message));
}

void Debug::SetStderrEnabled(bool enabled) { gStderr.store(enabled); }
bool Debug::stderrEnabled() { return gStderr.load(); }
void Debug::SetStderrVerbose(bool verbose) { gStderrVerbose.store(verbose); }

// The current file is closed first, so a failed call leaves no log file open.
bool Debug::OpenLogFile(const std::string& path, const std::string& previousPath, std::string* error) {
    std::lock_guard lock(OutputMutex());
    if (LogFile()) {
        std::fclose(LogFile());
        LogFile() = nullptr;
    }
    std::error_code ec;
    // A missing file is no error and skips the rename. An existing file at previousPath is
    // replaced, so one older log is kept.
    if (std::filesystem::exists(path, ec)) std::filesystem::rename(path, previousPath, ec);
    if (ec) {
        if (error) *error = "cannot keep " + path + " as " + previousPath + ": " + ec.message();
        return false;
    }
    LogFile() = std::fopen(path.c_str(), "w");
    if (!LogFile()) {
        if (error) *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void Debug::CloseLogFile() {
    std::lock_guard lock(OutputMutex());
    if (LogFile()) std::fclose(LogFile());
    LogFile() = nullptr;
}
