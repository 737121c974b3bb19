#pragma once
#include <string>

#include "engine/platform/Application.h"

namespace detail {

// The log callbacks, shared by Debug (which raises) and Application (which registers).
class LogHub {
public:
    static CallbackToken Add(LogCallback callback);
    static bool HasCallbacks();
    static void Raise(const std::string& message, const std::string& stackTrace, LogType type);
};

// Text of the caller's stack, one frame a line, skipping `skip` innermost frames.
std::string CaptureStackTrace(int skip);

}  // namespace detail
