/*
 * Checks colour text, with its rounding and decimal separator, and CRC-32 values computed in one
 * go or in pieces.
 */
#include <gtest/gtest.h>

#include "core/util/ColorText.h"
#include "core/util/Crc32.h"

TEST(ColorText, RgbaWithThreeDecimals) {
    struct Case {
        Color color;
        char separator;
        const char* want;
        const char* why;
    };
    // 0.0625 is exactly representable, so it is a true half at three decimals and must become
    // 0.063, where rounding to even would give 0.062.
    const Case cases[] = {
        {{1, 0.5f, 0, 1}, '.', "RGBA(1.000, 0.500, 0.000, 1.000)", "invariant form"},
        {{0.5f, 0, 0, 1}, '.', "RGBA(0.500, 0.000, 0.000, 1.000)", "half-intensity red"},
        {{1, 0.5f, 0, 1}, ',', "RGBA(1,000, 0,500, 0,000, 1,000)", "a decimal-comma culture"},
        {{0.0625f, 0.9999f, 0.1234f, 0.0005f}, '.', "RGBA(0.063, 1.000, 0.123, 0.001)",
         "halves away from zero on the exact value; carries into the integer part"},
        {{244 / 255.f, 244 / 255.f, 244 / 255.f, 1}, '.', "RGBA(0.957, 0.957, 0.957, 1.000)", "palette white"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ColorText::Rgba(c.color, c.separator), c.want);
    }
    // -1.25 is also an exact half, and away from zero means -1.3.
    EXPECT_EQ(ColorText::Fixed(-1.25f, 1), "-1.3");
    EXPECT_EQ(ColorText::Fixed(123.0f, 0), "123");
}

TEST(Crc32, StandardCheckValue) {
    EXPECT_EQ(Crc32::Of("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc32::Of("", 0), 0u);
    // Feeding "12345" and then "6789" must equal one pass over all nine digits.
    EXPECT_EQ(Crc32::Update(Crc32::Of("12345", 5), "6789", 4), 0xCBF43926u) << "continues a running value";
}
