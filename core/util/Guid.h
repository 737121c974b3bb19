#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// A 128-bit identity of a Root, item, connection point or decoration. Bytes are kept in text order, so
// the text form is the bytes in hexadecimal. The text every record writes is the 36-character
// lower-case hyphenated form (8-4-4-4-12, no braces).
class Guid {
public:
    constexpr Guid() = default;
    explicit constexpr Guid(const std::array<uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A new random (version 4) GUID.
    static Guid NewGuid();
    static constexpr Guid Empty() { return Guid(); }

    // Accepts the standard text forms, any case: 32 digits, 8-4-4-4-12, and the latter in braces or
    // parentheses. Surrounding white space is allowed. Anything else is none.
    [[nodiscard]] static std::optional<Guid> Parse(std::string_view text);

    // "0f8fad5b-d9cb-469f-a165-70867728950e"
    std::string ToString() const;
    bool IsEmpty() const;
    const std::array<uint8_t, 16>& bytes() const { return bytes_; }

    // Only for hash tables inside one process.
    int32_t GetHashCode() const;

    // Two word compares instead of a call to memcmp: a gate matches each arriving signal by its sender.
    friend constexpr bool operator==(const Guid& a, const Guid& b) {
        const auto x = std::bit_cast<std::array<uint64_t, 2>>(a.bytes_);
        const auto y = std::bit_cast<std::array<uint64_t, 2>>(b.bytes_);
        return x[0] == y[0] && x[1] == y[1];
    }
    friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

private:
    std::array<uint8_t, 16> bytes_{};
};

template <>
struct std::hash<Guid> {
    size_t operator()(const Guid& g) const noexcept { return static_cast<uint32_t>(g.GetHashCode()); }
};
