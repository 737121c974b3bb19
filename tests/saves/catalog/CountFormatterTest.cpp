/*
 * Pins count shortening with a table: the unit is chosen before rounding, so 999999 reads 1000K
 * rather than 1M, and a negative count reads 0.
 */
#include "saves/catalog/CountFormatter.h"

#include <gtest/gtest.h>

TEST(CountFormatter, ShortensCountsToThousandsMillionsAndBillions) {
    const struct {
        std::int32_t count;
        const char* text;
    } cases[] = {
        {0, "0"},        {7, "7"},          {999, "999"},           {1000, "1K"}, {1500, "2K"},
        {12345, "12K"},  {999999, "1000K"}, {1234567, "1M"},        {2147483647, "2B"},
        {-5, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(CountFormatter::Format(c.count), c.text) << c.count;
}
