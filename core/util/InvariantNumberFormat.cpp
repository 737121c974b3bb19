#include "core/util/InvariantNumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace InvariantNumberFormat {

std::string Format(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f) return "0";
    // The general form picks the exponent form exactly when the invariant format does (exponent
    // below -4 or at least the precision) and drops trailing zeros; to_chars ignores the locale.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                   std::chars_format::general, 7).ptr;
    std::string text(buffer, end);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::string Format(const Vector3& v) { return Format(v.x) + "." + Format(v.y) + "." + Format(v.z); }

std::string Format(const Quaternion& q) {
    return Format(q.w) + "." + Format(q.x) + "." + Format(q.y) + "." + Format(q.z);
}

}  // namespace InvariantNumberFormat
