#include "export/detail/FloatChars.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/math/FloatText.h"

namespace {

std::string Fast(float v) {
    char text[detail::kGeneralFloatChars];
    return {text, detail::WriteGeneralFloat(text, v)};
}

std::string Exact(float v) { return FloatText::General(v); }

}  // namespace

// The OBJ writer's fast number text must be the exact-expansion text, byte for byte.
TEST(FloatCharsTest, MatchesTheExactGeneralTextOnGoldenCases) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.5f, "0.5"},
        {-1.25f, "-1.25"},
        {1e-5f, "1E-05"},
        {1.234568e8f, "1.234568E+08"},
        {123.4567f, "123.4567"},
        {0.1f, "0.1"},
        {1.0f, "1"},
        {1000000.0f, "1000000"},
        {10000000.0f, "1E+07"},
        {9999999.0f, "9999999"},
        {0.0001f, "0.0001"},
        {4194304.5f, "4194305"},   // an exact tie: half away from zero, not to even
        {-4194304.5f, "-4194305"},
        {1048576.5f, "1048577"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        {std::numeric_limits<float>::max(), "3.402823E+38"},
        {std::numeric_limits<float>::min(), "1.175494E-38"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fast(c.value), c.text) << c.text;
        EXPECT_EQ(Exact(c.value), c.text) << c.text;
    }
}

TEST(FloatCharsTest, MatchesTheExactGeneralTextAcrossTheFloatRange) {
    std::mt19937 random(12345);
    for (int i = 0; i < 200000; ++i) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        ASSERT_EQ(Fast(v), Exact(v)) << std::bit_cast<std::uint32_t>(v);
    }
    // Every float k + 1/2 with seven digits before the point is a tie at the seventh digit.
    for (std::uint32_t k = 1000000; k < 8388608; k += 997) {
        const float tie = static_cast<float>(k) + 0.5f;
        ASSERT_EQ(Fast(tie), Exact(tie)) << k;
    }
    // Neighbours of powers of ten, where the digit count changes.
    for (int e = -45; e <= 38; ++e) {
        float p = std::strtof(("1e" + std::to_string(e)).c_str(), nullptr);
        for (int step = 0; step < 4; ++step) {
            ASSERT_EQ(Fast(p), Exact(p)) << p;
            ASSERT_EQ(Fast(-p), Exact(-p)) << p;
            p = std::nextafter(p, 0.0f);
        }
    }
}

TEST(FloatCharsTest, CacheGivesEachValueItsOwnText) {
    // Many more values than entries, each written twice: hits, misses and slot collisions all occur.
    detail::FloatTextCache cache;
    std::mt19937 random(777);
    std::vector<float> values;
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<float>(random() % 5000) * 0.25f - 600.0f);
    for (int pass = 0; pass < 2; ++pass) {
        for (const float v : values) {
            char text[detail::kGeneralFloatChars];
            ASSERT_EQ(std::string(text, cache.Write(text, v)), Exact(v)) << v;
        }
    }
}
