/*
 * Pins down how Point is parsed, printed, hashed, compared and turned into arrays, and how
 * ItemType maps to numbers and names. Most checks run from tables of cases with the reason as
 * trace text. The expected numbers are literals, so a changed formula or table shows up here.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "app/services/ItemType.h"
#include "core/Point.h"

TEST(Point, TextForm) {
    struct Case {
        const char* text;
        std::optional<Point> want;
        const char* why;
    };
    // An empty piece counts as a piece that fails to parse; skipping it would turn "1~~3" into the
    // two pieces 1 and 3.
    const Case cases[] = {
        {"-2~0~15", Point(-2, 0, 15), "negative and multi-digit"},
        {"3~-1~0", Point(3, -1, 0), "sign in the middle piece"},
        {"1~2~3~junk", Point(1, 2, 3), "pieces after the third are ignored"},
        {"1~2", std::nullopt, "fewer than three pieces"},
        {"1~x~3", std::nullopt, "a piece that is not an integer"},
        {"1~~3", std::nullopt, "an empty piece"},
        {"", std::nullopt, "empty text"},
        {"99999999999~0~0", std::nullopt, "out of 32-bit range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Point::Parse(c.text), c.want);
    }
    EXPECT_EQ(Point(-2, 0, 15).ToString(), "-2~0~15");
    EXPECT_EQ(Point(3, -1, 0).ToString(), "3~-1~0");
}

TEST(Point, HashNeighboursAndArrays) {
    struct Case {
        Point p;
        int32_t hash;
    };
    // The values fit 17 * 31^3 + 961 * X + 31 * Y + Z: the origin gives 17 * 29791 = 506447, and
    // one step in X adds 961 to make 507408.
    const Case hashes[] = {{{0, 0, 0}, 506447}, {{1, 0, 0}, 507408}, {{0, 0, 1}, 506448}, {{0, 1, 0}, 506478}};
    for (const Case& c : hashes) EXPECT_EQ(c.p.GetHashCode(), c.hash) << c.p.ToString();
    EXPECT_EQ(Point(1, 2, 3), Point(1, 2, 3));
    EXPECT_EQ(Point(1, 2, 3).GetHashCode(), Point(1, 2, 3).GetHashCode());
    EXPECT_NE(Point(1, 2, 3), Point(3, 2, 1));

    EXPECT_EQ(Point(0, 0, 0).Left(), Point(-1, 0, 0));
    EXPECT_EQ(Point(4, 5, 6).Up(), Point(4, 6, 6));
    EXPECT_EQ(Point(4, 5, 6).Back(), Point(4, 5, 5));
    EXPECT_EQ(Point(4, 5, 6).Right(), Point(5, 5, 6));
    EXPECT_EQ(Point(4, 5, 6).Down(), Point(4, 4, 6));
    EXPECT_EQ(Point(4, 5, 6).Forward(), Point(4, 5, 7));

    const int32_t arr[] = {7, 8, 9};
    const auto p = Point::FromArray(arr);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, Point(7, 8, 9));
    EXPECT_EQ(p->ToArray(), (std::array<int32_t, 3>{7, 8, 9}));
    const int32_t shortArr[] = {7, 8};
    EXPECT_FALSE(Point::FromArray(shortArr).has_value()) << "a short array is dropped, not read past";

    // Three entries, two of them equal, leave two; this needs the hash and the equality to agree.
    std::unordered_set<Point> set{{1, 2, 3}, {1, 2, 3}, {3, 2, 1}};
    EXPECT_EQ(set.size(), 2u);
}

TEST(ItemType, NumbersAndNamesAreFixed) {
    struct Case {
        ItemType type;
        int32_t number;
        const char* name;
    };
    // Spot checks across the table: saves and peers carry these numbers.
    const Case cases[] = {
        {ItemType::WoodBlock, 0, "WoodBlock"},     {ItemType::Nothing, 11, "Nothing"},
        {ItemType::SmallPipeSixWay, 23, "SmallPipeSixWay"}, {ItemType::Cube, 43, "Cube"},
        {ItemType::PaintOliveGreen, 62, "PaintOliveGreen"}, {ItemType::VK1_A_Jet, 67, "VK1_A_Jet"},
        {ItemType::SuspensionSecondBase, 70, "SuspensionSecondBase"}, {ItemType::SimpleModBlock, 86, "SimpleModBlock"},
        {ItemType::PassengerSeat, 101, "PassengerSeat"}, {ItemType::PotatoGunTool, 108, "PotatoGunTool"},
        {ItemType::NoCollisionBlock, 114, "NoCollisionBlock"}, {ItemType::PaintOrange, 115, "PaintOrange"},
        {ItemType::Mortar, 116, "Mortar"},
    };
    // Each row goes both ways, kind to number and name and back, so a table changed on one side
    // alone fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToInt(c.type), c.number);
        EXPECT_EQ(ItemTypeName(c.type), c.name);
        EXPECT_EQ(ParseItemTypeName(c.name), c.type);
        EXPECT_EQ(ItemTypeFromInt(c.number), c.type);
    }
    EXPECT_EQ(kItemTypeCount, 117);
    // 116 is the last kind, so 117 is the first number past the end.
    EXPECT_FALSE(ItemTypeFromInt(117).has_value());
    EXPECT_FALSE(ItemTypeFromInt(-1).has_value());
    EXPECT_TRUE(ItemTypeName(static_cast<ItemType>(117)).empty());
    std::unordered_set<std::string_view> names;
    // A name used twice would leave fewer than 117 entries in the set.
    for (int i = 0; i < kItemTypeCount; ++i) names.insert(ItemTypeName(static_cast<ItemType>(i)));
    EXPECT_EQ(names.size(), 117u) << "every kind has its own name";
    EXPECT_TRUE(IsPaint(ItemType::PaintWhite));
    EXPECT_TRUE(IsPaint(ItemType::PaintOrange));
    EXPECT_FALSE(IsPaint(ItemType::Controller));
}

TEST(Point, OrdersAsItsTextForm) {
    // Order follows the characters, not the numbers: "10~2~3" sorts before "9~2~3" as '1' < '9',
    // and "1~10~0" before "1~1~0" as '0' < '~'. Pairing each point with itself checks that none is
    // less than itself. The smallest int is written as a subtraction because 2147483648 does not
    // fit an int.
    const Point points[] = {{0, 0, 0}, {-1, 0, 0}, {10, 2, 3}, {9, 2, 3}, {1, -5, 7}, {1, 5, 7},
                            {2147483647, -2147483647 - 1, 0}, {1, 10, 0}, {1, 1, 0}};
    for (const Point& a : points)
        for (const Point& b : points) {
            SCOPED_TRACE(a.ToString() + " vs " + b.ToString());
            EXPECT_EQ(a < b, a.ToString() < b.ToString());
        }
}
