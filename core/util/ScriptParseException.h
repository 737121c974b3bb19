#pragma once
#include <stdexcept>
#include <string>

/// Thrown by the NBT writers for every fault that would corrupt their output (bad nesting, an over-long
/// string, a byte array written past its declared length). Faults found only at closing time are warnings.
class ScriptParseException : public std::runtime_error {
public:
    explicit ScriptParseException(const std::string& message) : std::runtime_error(message) {}
};
