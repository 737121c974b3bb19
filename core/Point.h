#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// An integer cell of one Root's grid: X right, Y up, Z forward along the Root's local axes; one cell is
// 0.5 local units. A plain value: no arithmetic operators, callers add offsets field by field.
struct Point {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;

    constexpr Point() = default;
    constexpr Point(int32_t x, int32_t y, int32_t z) : X(x), Y(y), Z(z) {}

    // "X~Y~Z": the first three "~"-separated pieces as decimal integers; later pieces are ignored.
    [[nodiscard]] static std::optional<Point> Parse(std::string_view text);
    // Elements 0, 1, 2; fewer than three is a failure. Chunk addresses travel in this form.
    [[nodiscard]] static std::optional<Point> FromArray(std::span<const int32_t> values);

    std::string ToString() const;
    std::array<int32_t, 3> ToArray() const { return {X, Y, Z}; }

    constexpr Point Left() const { return {X - 1, Y, Z}; }
    constexpr Point Right() const { return {X + 1, Y, Z}; }
    constexpr Point Up() const { return {X, Y + 1, Z}; }
    constexpr Point Down() const { return {X, Y - 1, Z}; }
    constexpr Point Forward() const { return {X, Y, Z + 1}; }
    constexpr Point Back() const { return {X, Y, Z - 1}; }

    // 17, then h * 31 + field for X, Y, Z with 32-bit wrap-around (= 961X + 31Y + Z + 506447).
    constexpr int32_t GetHashCode() const {
        uint32_t h = 17;
        h = h * 31u + static_cast<uint32_t>(X);
        h = h * 31u + static_cast<uint32_t>(Y);
        h = h * 31u + static_cast<uint32_t>(Z);
        return static_cast<int32_t>(h);
    }

    friend constexpr bool operator==(const Point&, const Point&) = default;
    // Points order as their text forms do (nothing in the game sorts them); compared without
    // allocating, since chunk maps look points up on every Put.
    friend bool operator<(const Point& a, const Point& b) { return TextLess(a, b); }
    static bool TextLess(const Point& a, const Point& b);
};

template <>
struct std::hash<Point> {
    size_t operator()(const Point& p) const noexcept { return static_cast<uint32_t>(p.GetHashCode()); }
};
