#pragma once
#include <cmath>

// Small numeric helpers of the character controller.
class AngleMath {
public:
    // 0 when |value| is below the threshold, else the value.
    static float DeadZone(float value, float threshold) { return std::fabs(value) < threshold ? 0.0f : value; }
    // The value at `digits` decimals (halves away from zero, as decimal rounding is read).
    static double Round(double value, int digits) {
        const double scale = std::pow(10.0, digits);
        return std::round(value * scale) / scale;
    }
    static float Round(float value, int digits) { return static_cast<float>(Round(static_cast<double>(value), digits)); }
    // 1 - (1 - a) * |b|: 1 when b is 0, a when |b| is 1.
    static float FadeFactor(float a, float b) { return 1.0f - (1.0f - a) * std::fabs(b); }
};
