/*
 * Builds decimal text by rounding the digit string itself. Fixed prints the exact value, cuts it
 * and carries by hand; Rgba joins four such texts.
 */
#include "core/util/ColorText.h"

#include <cmath>
#include <cstdio>

namespace ColorText {

std::string Fixed(float value, int decimals, char separator) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Every float's exact decimal expansion ends within 150 fractional digits; 160 leaves room.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.160f", std::fabs(static_cast<double>(value)));
    std::string digits(buf);
    const size_t dot = digits.find('.');
    std::string intPart = digits.substr(0, dot);
    std::string frac = digits.substr(dot + 1);
    // The printed digits are exact, so the first dropped digit alone decides: 5 or more means at
    // least half. decimals must stay within 0 to 159.
    const bool roundUp = frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals));
    std::string all = intPart + frac;
    // 9.9996 with 3 decimals: 9999 becomes 0000, i ends at -1 and a 1 goes in front, giving
    // 10.000.
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
                --i;
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) all.insert(all.begin(), '1');
    }
    std::string out;
    // The sign bit also covers negative zero and values that round to zero: -0.0001 gives -0.000.
    if (std::signbit(value)) out.push_back('-');
    const size_t intLen = all.size() - static_cast<size_t>(decimals);
    out.append(all, 0, intLen);
    if (decimals > 0) {
        out.push_back(separator);
        out.append(all, intLen, std::string::npos);
    }
    return out;
}

std::string Rgba(const Color& c, char separator) {
    return "RGBA(" + Fixed(c.r, 3, separator) + ", " + Fixed(c.g, 3, separator) + ", " +
           Fixed(c.b, 3, separator) + ", " + Fixed(c.a, 3, separator) + ")";
}

}  // namespace ColorText
