/*
 * Packs a colour into four bytes and converts implicitly to and from the float Color.
 */
#pragma once
#include <cstdint>

#include "engine/math/Color.h"

// RGBA bytes.
struct Color32 {
    // The default is fully transparent, unlike Color, whose alpha starts at 1.
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, scaled to 255 and rounded to nearest (halves to even).
    Color32(const Color& c)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    bool operator==(const Color32& o) const = default;

    static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        t = Mathf::Clamp01(t);
        // Bytes promote to int, so a falling channel gives a negative difference. The cast
        // truncates: 0 to 255 at 0.5 gives 127.
        return {static_cast<uint8_t>(x.r + (y.r - x.r) * t), static_cast<uint8_t>(x.g + (y.g - x.g) * t),
                static_cast<uint8_t>(x.b + (y.b - x.b) * t), static_cast<uint8_t>(x.a + (y.a - x.a) * t)};
    }

private:
    // 0.5 becomes 127.5 and rounds to 128.
    static uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); }
};
