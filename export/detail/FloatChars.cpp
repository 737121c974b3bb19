#include "export/detail/FloatChars.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/math/FloatText.h"

namespace detail {

namespace {

constexpr int kPowMin = -40;
// Correctly rounded powers of ten (the compiler rounds each literal), 1e-40 to 1e60.
constexpr double kPow10[] = {
    1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29,
    1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17,
    1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
    1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
    1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31,
    1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43,
    1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55,
    1e56, 1e57, 1e58, 1e59, 1e60,
};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

double Pow10(int k) { return kPow10[k - kPowMin]; }

char* Slow(char* out, float v) {
    std::string text;
    FloatText::AppendGeneral(text, v);
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

char* WriteGeneralFloat(char* out, float v) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
    if ((bits & 0x7F800000u) == 0x7F800000u || (bits & 0x7FFFFFFFu) == 0) return Slow(out, v);  // NaN, inf, 0
    const double x = std::fabs(static_cast<double>(v));        // exact; float subnormals are normal here
    const int binary = static_cast<int>((std::bit_cast<std::uint64_t>(x) >> 52) & 0x7FF) - 1023;
    // floor(binary * log10(2)), which is the decimal exponent or one below it.
    int exponent = (binary * 78913) >> 18;
    // q = x scaled to seven digits before the point. Two roundings leave it within 2.3e-9 of the exact value,
    // so only a fraction that close to one half can round the wrong way.
    double q = x * Pow10(6 - exponent);
    if (q >= 1e7) q = x * Pow10(6 - ++exponent);
    const auto whole = static_cast<std::uint32_t>(q);  // q < 1e7
    const double fraction = q - whole;
    if (fraction > 0.5 - 1e-7 && fraction < 0.5 + 1e-7) return Slow(out, v);
    std::uint32_t digits = whole + (fraction > 0.5 ? 1u : 0u);
    if (digits >= 10000000u) {  // 9999999.5 and up round to the next power of ten
        digits /= 10;
        ++exponent;
    }

    // Fixed-size copies: every store stays inside the 16 bytes the caller gives.
    char mant[16] = {};
    const std::uint32_t high = digits / 10000, low = digits % 10000;  // 3 and 4 digits
    mant[0] = static_cast<char>('0' + high / 100);
    std::memcpy(mant + 1, kPairs + 2 * (high % 100), 2);
    std::memcpy(mant + 3, kPairs + 2 * (low / 100), 2);
    std::memcpy(mant + 5, kPairs + 2 * (low % 100), 2);
    int n = 7;
    if (low == 0) n = 3;
    while (n > 1 && mant[n - 1] == '0') --n;

    char* at = out;
    if (bits >> 31) *at++ = '-';
    if (exponent < -4 || exponent >= 7) {
        *at++ = mant[0];
        if (n > 1) {
            *at++ = '.';
            std::memcpy(at, mant + 1, 8);
            at += n - 1;
        }
        *at++ = 'E';
        *at++ = exponent < 0 ? '-' : '+';
        const int a = exponent < 0 ? -exponent : exponent;  // at most 45
        std::memcpy(at, kPairs + 2 * a, 2);
        return at + 2;
    }
    if (exponent < 0) {
        std::memcpy(at, "0.000000", 8);  // at most three zeros follow the point
        at += 1 - exponent;
        std::memcpy(at, mant, 8);
        return at + n;
    }
    const int intDigits = exponent + 1;
    std::memcpy(at, mant, 8);
    if (n <= intDigits) {
        std::memcpy(at + n, "0000000", 8);  // the zeros before the point
        return at + intDigits;
    }
    at += intDigits;
    *at++ = '.';
    std::memcpy(at, mant + intDigits, 8);  // n > intDigits, so this ends by byte 16
    return at + (n - intDigits);
}

}  // namespace detail
