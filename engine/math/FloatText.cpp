/*
 * Turns floats and doubles into text and back, independent of the C locale. The writers all end in
 * AppendGeneralExact, which rounds on decimal digits instead of in binary; floats are widened to
 * double first, which loses nothing. Both parsers share ParseImpl, and RoundTrip uses the two
 * directions together to pick the shorter text that still reads back.
 */
#include "engine/math/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Writes the general form of an exactly-representable double with `digits` significant digits.
void AppendGeneralExact(std::string& out, double v, int digits) {
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return;
    }
    // signbit also sees the minus of -0.0, which a test for v < 0 would miss.
    if (std::signbit(v)) out += '-';
    v = std::fabs(v);
    if (v == 0.0) {
        out += '0';
        return;
    }
    // Exact decimal expansion first (to_chars is exact and locale-free), then round half away from zero
    // on the digit string, as the invariant general format does.
    // 30 significant digits decide the rounding unless the tail sits right at a half ("5000..." or
    // "4999..."), where only the exact expansion can tell.
    char buf[800];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 29);
    if (digits < 29) {
        const char* tail = buf + 1 + digits;  // digit index `digits`, past "d."
        const char first = *tail;
        bool ambiguous = first == '5' || first == '4';
        // A 5 followed by zeros may itself come from rounding 4999... to 30 digits, so the test
        // stays ambiguous while the tail keeps that pattern.
        for (const char* p = tail + 1; ambiguous && *p != 'e'; ++p) ambiguous = *p == (first == '5' ? '0' : '9');
        // A double has at most 767 significant digits, so this expansion is exact. It takes at
        // most 774 characters, which fits buf.
        if (ambiguous) res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 767);
    } else {
        res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 767);
    }
    // buf: d.ddddd...e[+-]xx
    const char* ePos = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(res.ptr - buf)));
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is skipped.
    std::from_chars(ePos[1] == '+' ? ePos + 2 : ePos + 1, res.ptr, exponent);
    char mant[800];
    int n = 0;
    for (const char* p = buf; p < ePos; ++p)
        if (*p != '.') mant[n++] = *p;
    if (n > digits) {
        // The first dropped digit decides: 0.125 at 2 digits has mant "125", the 5 rounds up, and
        // the text is "0.13".
        const bool up = mant[digits] >= '5';
        n = digits;
        if (up) {
            int i = n - 1;
            while (i >= 0 && mant[i] == '9') mant[i--] = '0';
            if (i >= 0) {
                ++mant[i];
            } else {  // 9.99.. rounded to 10.0..
                // With 2 digits, 9.99 has turned into "00"; the shift and the leading 1 give "10"
                // with exponent 1, printed as "10".
                std::memmove(mant + 1, mant, static_cast<size_t>(n));
                mant[0] = '1';
                ++exponent;
            }
        }
    }
    while (n > 1 && mant[n - 1] == '0') --n;

    // Chosen after rounding, since rounding can raise the exponent: 0.0001f is stored as
    // 9.9999997...e-5, rounds to 1 with exponent -4 and prints as "0.0001".
    if (exponent < -5 + 1 || exponent >= digits) {
        out += mant[0];
        if (n > 1) {
            out += '.';
            out.append(mant + 1, static_cast<size_t>(n - 1));
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int a = exponent < 0 ? -exponent : exponent;
        if (a < 10) out += '0';
        out += std::to_string(a);
        return;
    }
    if (exponent < 0) {
        out += "0.";
        // Exponent -3 puts two zeros after the point, as in 0.00125.
        out.append(static_cast<size_t>(-exponent - 1), '0');
        out.append(mant, static_cast<size_t>(n));
        return;
    }
    const int intDigits = exponent + 1;
    if (n <= intDigits) {
        out.append(mant, static_cast<size_t>(n));
        // Puts back zeros stripped from the integer part: 1200 has mant "12" and needs two.
        out.append(static_cast<size_t>(intDigits - n), '0');
    } else {
        out.append(mant, static_cast<size_t>(intDigits));
        out += '.';
        out.append(mant + intDigits, static_cast<size_t>(n - intDigits));
    }
}

// Takes the sign off itself because from_chars rejects a plus. out is written only on success, and
// a number too large for T is refused.
template <class T>
bool ParseImpl(std::string_view s, T& out) {
    if (s.empty()) return false;
    bool negative = false;
    std::string_view body = s;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    if (body.empty()) return false;
    if (body == "NaN") {
        out = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (body == "Infinity" || body == "inf") {
        out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    // A second sign must stop here, or from_chars would take the minus in "+-3".
    if (body[0] == '+' || body[0] == '-') return false;
    T v{};
    const auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    // from_chars stops at the first character it cannot use, so without the end check "1.5x" would
    // pass.
    if (r.ec != std::errc() || r.ptr != body.data() + body.size()) {
        // from_chars refuses ".5"; accept it as "0.5".
        if (body[0] == '.') {
            std::string withZero = "0";
            withZero.append(body);
            const auto r2 = std::from_chars(withZero.data(), withZero.data() + withZero.size(), v);
            if (r2.ec != std::errc() || r2.ptr != withZero.data() + withZero.size()) return false;
        } else {
            return false;
        }
    }
    out = negative ? -v : v;
    return true;
}

}  // namespace

void FloatText::AppendGeneral(std::string& out, float v, int digits) {
    AppendGeneralExact(out, static_cast<double>(v), digits);
}

std::string FloatText::General(float v, int digits) {
    std::string s;
    AppendGeneralExact(s, static_cast<double>(v), digits);
    return s;
}

std::string FloatText::GeneralDouble(double v, int digits) {
    std::string s;
    AppendGeneralExact(s, v, digits);
    return s;
}

std::string FloatText::RoundTrip(float v) {
    std::string s = General(v, 7);
    float back = 0.0f;
    // The sign is compared separately because -0 == 0. Nine digits are enough to identify any
    // float.
    if (!std::isfinite(v) || (Parse(s, back) && back == v && std::signbit(back) == std::signbit(v))) return s;
    return General(v, 9);
}

bool FloatText::Parse(std::string_view text, float& out) { return ParseImpl(text, out); }
bool FloatText::ParseDouble(std::string_view text, double& out) { return ParseImpl(text, out); }
