/*
 * Provides 2D vector arithmetic, interpolation and angles, all as small value operations.
 * Conversion to Vector3 is implicit with z = 0, while the way back drops z and must be written
 * out. Lengths and comparisons build on sqrMagnitude, and near-zero vectors are caught before the
 * divisions in normalized and Angle.
 */
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

struct Vector2 {
    float x = 0.0f, y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    explicit constexpr Vector2(const Vector3& v) : x(v.x), y(v.y) {}
    constexpr operator Vector3() const { return {x, y, 0.0f}; }

    static const Vector2 zero, one, up, down, left, right;

    /* Any index other than 0 gives y, with no range check. */
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }
    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        const float m = magnitude();
        /* Vectors no longer than 1e-5 become zero instead of blowing up rounding noise into a
           direction. */
        return m > 1e-5f ? Vector2(x / m, y / m) : zero;
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    /* Compares squared lengths, so 1e-10 means a distance of 1e-5. Such equality is not
       transitive: a chain of equal neighbours can have unequal ends. */
    bool operator==(const Vector2& o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(const Vector2& o) const { return !(*this == o); }

    static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static Vector2 Min(const Vector2& a, const Vector2& b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2 Max(const Vector2& a, const Vector2& b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    static float Angle(const Vector2& from, const Vector2& to) {
        const float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denom < 1e-15f) return 0.0f;
        /* Rounding can push the cosine slightly past 1, where acos returns NaN; the clamp prevents
           that. */
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        const float a = Angle(from, to);
        /* Positive is counter-clockwise with Y up: right to up gives +90, up to right gives -90. */
        return (from.x * to.y - from.y * to.x) < 0.0f ? -a : a;
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDelta) {
        const Vector2 d = target - current;
        const float m = d.magnitude();
        /* Returning target itself avoids overshoot and lands exactly. The zero test matters when
           maxDelta is negative, since d / m would otherwise divide by zero. */
        if (m <= maxDelta || m == 0.0f) return target;
        /* From (0, 0) to (3, 4) with maxDelta 2.5 this gives (1.5, 2). */
        return current + d / m * maxDelta;
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        const float sq = v.sqrMagnitude();
        /* Only vectors that are too long pay for the square root: (6, 8) limited to 5 is scaled by
           0.5 to (3, 4). */
        if (sq > maxLength * maxLength) return v * (maxLength / std::sqrt(sq));
        return v;
    }
};

constexpr Vector2 operator*(float s, const Vector2& v) { return v * s; }

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
