/*
 * Checks the conversions between floats and text against tables of exact strings. General prints
 * at most 7 significant digits, RoundTrip goes up to 9 when 7 don't read back to the same float,
 * and Parse turns text into a float again. The results must not depend on the C locale, which one
 * test changes for the whole process and then restores.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/math/FloatText.h"

namespace {

TEST(FloatText, GeneralFormTable) {
    struct Case { float in; const char* want; const char* why; };
    // Decimal exponents from -4 to 6 print in fixed form, others in E form with at least two
    // exponent digits. For 10000005 the eighth digit is an exact half: rounding to even would give
    // 1E+07 instead of 1.000001E+07.
    const Case cases[] = {
        {0.1f, "0.1", "nearest float printed at 7 digits"},
        {123.4567f, "123.4567", "all 7 digits"},
        {1e-5f, "1E-05", "exponent below -4"},
        {0.0001f, "0.0001", "exponent -4 stays fixed"},
        {1e7f, "1E+07", "exponent 7 goes to E form"},
        {1234567.0f, "1234567", "exponent 6 stays fixed"},
        {123456789.0f, "1.234568E+08", "rounded mantissa in E form"},
        {20.0f, "20", "integral values carry no point"},
        {-5.397392f, "-5.397392", "negative"},
        {0.0f, "0", "zero"},
        {-0.0f, "-0", "negative zero keeps its sign"},
        {10000005.0f, "1.000001E+07", "an exact half rounds away from zero"},
        {16777215.0f, "1.677722E+07", "rounding carries"},
        {9999999.5f, "1E+07", "carry into a new digit"},
        {1.5e-45f, "1.401298E-45", "smallest subnormal"},
        {3.4028235e38f, "3.402823E+38", "largest float"},
        {std::nanf(""), "NaN", "not a number"},
        {INFINITY, "Infinity", "infinity"},
        {-INFINITY, "-Infinity", "negative infinity"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(FloatText::General(c.in), c.want);
    }
}

TEST(FloatText, RoundTripUsesSevenOrNineDigits) {
    struct Case { float in; const char* want; const char* why; };
    const Case cases[] = {
        {-5.397392f, "-5.397392", "7 digits read back"},
        {0.0798565149f, "0.0798565149", "needs 9"},
        {1.86264493E-09f, "1.86264493E-09", "9 digits, E form"},
        {-5.421011E-20f, "-5.421011E-20", "7 digits, E form"},
        {0.1f, "0.1", "short"},
        {20.0f, "20", "integral"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string s = FloatText::RoundTrip(c.in);
        EXPECT_EQ(s, c.want);
        float back = 0;
        ASSERT_TRUE(FloatText::Parse(s, back));
        // Compared exactly, since a round trip that is merely close has failed.
        EXPECT_EQ(back, c.in);
    }
    // Every float of a sweep reads back exactly.
    for (uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x00a3d70bu) {
        // The loop visits 200 positive bit patterns, from the smallest subnormal up to just below
        // infinity. Its step is a little more than one binary exponent, so the mantissa bits
        // change along with the exponent. Copying the bytes avoids a pointer cast that would break
        // aliasing rules.
        float f;
        std::memcpy(&f, &bits, 4);
        float back = 0;
        ASSERT_TRUE(FloatText::Parse(FloatText::RoundTrip(f), back));
        ASSERT_EQ(back, f) << FloatText::RoundTrip(f);
    }
}

TEST(FloatText, ParseAcceptsUsualFormsAndRefusesJunk) {
    struct Case { const char* in; bool ok; float want; };
    const Case cases[] = {
        {"1E-05", true, 1e-5f}, {"1e-5", true, 1e-5f}, {"+3", true, 3}, {"-0.5", true, -0.5f}, {".5", true, 0.5f},
        {"20.0", true, 20}, {"", false, 0}, {"1,5", false, 0}, {" 1", false, 0}, {"1 ", false, 0}, {"--1", false, 0},
        {"abc", false, 0}, {"+", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        float v = 0;
        EXPECT_EQ(FloatText::Parse(c.in, v), c.ok);
        // The 0 beside refused text is only a filler, not a promise about what v holds after a
        // failure.
        if (c.ok) {
            EXPECT_EQ(v, c.want);
        }
    }
}

TEST(FloatText, IgnoresCommaDecimalLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied because the next setlocale call may overwrite the string that the returned pointer
    // refers to.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    char probe[16];
    // Proves that the locale took effect; otherwise the checks below would pass without testing
    // anything.
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << "the locale really uses a comma";
    EXPECT_EQ(FloatText::General(123.4567f), "123.4567");
    EXPECT_EQ(FloatText::RoundTrip(0.0798565149f), "0.0798565149");
    float v = 0;
    EXPECT_TRUE(FloatText::Parse("1.25", v));
    EXPECT_EQ(v, 1.25f);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FloatText, DoubleGeneral) {
    // Doubles get 15 digits: exponent 14 still prints in fixed form, exponent 15 goes to E form.
    EXPECT_EQ(FloatText::GeneralDouble(0.1), "0.1");
    EXPECT_EQ(FloatText::GeneralDouble(1e15), "1E+15");
    EXPECT_EQ(FloatText::GeneralDouble(123456789012345.0), "123456789012345");
}

}  // namespace
