#pragma once
#include <string>
#include <string_view>

// Number text that never depends on the C locale: "." always, no grouping.
struct FloatText {
    // The invariant general form with `digits` significant digits: exact decimal value rounded half away from
    // zero, trailing zeros dropped, exponent form ("1E-05", "1.234568E+08") when the decimal exponent is below -4
    // or at least `digits`. "NaN", "Infinity", "-Infinity"; negative zero keeps its sign ("-0").
    static std::string General(float v, int digits = 7);
    static std::string GeneralDouble(double v, int digits = 15);
    // 7 significant digits when that text reads back as the same float, else 9.
    static std::string RoundTrip(float v);
    // Appends General(v) to out without a temporary string (hot paths: hashes, exports).
    static void AppendGeneral(std::string& out, float v, int digits = 7);

    // Accepts what the writers produce and the usual forms ("1e-5", "+3", ".5", "NaN", "Infinity").
    // Whole text must be a number; no surrounding spaces.
    [[nodiscard]] static bool Parse(std::string_view text, float& out);
    [[nodiscard]] static bool ParseDouble(std::string_view text, double& out);
};
