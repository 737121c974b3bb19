/*
 * Checks TextHash::Of against fixed signed 32-bit results, and checks that UTF-8 text hashes to
 * the same number as its UTF-16 units given to OfUtf16.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/util/TextHash.h"
#include "core/util/Utf16.h"

TEST(TextHash, KnownValues) {
    struct Case {
        std::string text;
        int32_t want;
        const char* why;
    };
    // The two strings with a zero inside are built with an explicit length; from a plain literal
    // std::string would stop at the zero, leaving nothing behind it to ignore.
    const Case cases[] = {
        {"", 371857150, "both accumulators untouched: 5381 + 5381 * 1566083941 wrapped"},
        {"abc", 1099313834, "odd length: the last unit goes to h1 only"},
        {"ab", 1093630535, "one full pair"},
        {std::string("ab\0cd", 5), 1093630535, "stops at the first zero unit"},
        {std::string("a\0cd", 4), TextHash::Of("a"), "a zero second unit ends the walk too"},
        {"0~0~0", -1073180722, "result read as signed 32 bits"},
        {"h\xC3\xA9llo w\xC3\xB6rld", 1136327857, "non-ASCII counts UTF-16 units, not bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(TextHash::Of(c.text), c.want);
    }
}

TEST(TextHash, Utf8AndUtf16FormsAgree) {
    // A character outside the BMP is two UTF-16 units (a surrogate pair) and must hash as such.
    const std::string text = "x\xF0\x9F\x99\x82y";
    const std::u16string units = Utf16::FromUtf8(text);
    // Six bytes become four units: x, two surrogates, y.
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(TextHash::Of(text), TextHash::OfUtf16(units));
    EXPECT_EQ(Utf16::ToUtf8(units), text);
}
