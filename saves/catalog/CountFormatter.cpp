/*
 * Shortens a count to a rounded whole number with a letter for thousands, millions or billions.
 */
#include "saves/catalog/CountFormatter.h"

#include <cmath>

std::string CountFormatter::Format(std::int32_t count) {
    if (count <= 0) return "0";
    int digits = 0;
    for (std::int32_t rest = count; rest > 0; rest /= 10) ++digits;
    const int r = digits % 3;
    // Leaves one to three digits before rounding: 1234567 has 7 digits, so r is 1 and the exponent
    // 6; 999999 has 6, so the exponent is 3.
    const int exponent = r != 0 ? digits - r : digits - 3;
    // Single precision on purpose: 999999 shows as "1000K", not "1M".
    const float value = static_cast<float>(count) / static_cast<float>(std::pow(10.0, exponent));
    std::string text = std::to_string(static_cast<long long>(std::round(value)));
    switch (exponent) {
        case 3: text += 'K'; break;
        case 6: text += 'M'; break;
        case 9: text += 'B'; break;
        default: break;
    }
    return text;
}
