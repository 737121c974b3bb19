#pragma once

#include <optional>
#include <string>
#include <utility>

// The outcome of reading a save text or file: the record, or why there is none.
template <class T>
struct [[nodiscard]] SaveReadResult {
    std::optional<T> value;
    std::string error;  // empty on success

    static SaveReadResult Ok(T v) { return {std::move(v), {}}; }
    static SaveReadResult Fail(std::string why) { return {std::nullopt, std::move(why)}; }
    explicit operator bool() const { return value.has_value(); }
};
