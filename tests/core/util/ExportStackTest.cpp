/*
 * Pins down the growth rule of a stack, its last-in first-out order and the exceptions it throws
 * when empty.
 */
#include <gtest/gtest.h>

#include <list>
#include <ranges>
#include <stdexcept>
#include <vector>

#include "core/util/ExportStack.h"

TEST(ExportStack, GrowsToWhatIsNeededThenDoubles) {
    ExportStack<int> stack;
    std::vector<std::int64_t> capacities;
    for (int i = 0; i < 3; ++i) {
        stack.Push(i);
        capacities.push_back(stack.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<std::int64_t>{1, 2, 4}));
    // Three items plus six need 9 places, more than the doubled count of 6, so the capacity
    // becomes exactly 9.
    stack.PushRange(std::vector<int>{3, 4, 5, 6, 7, 8});
    EXPECT_EQ(stack.Capacity(), 9) << "count + k when that passes twice the count";
    EXPECT_EQ(stack.Peek(), 8);
    EXPECT_EQ(stack.Count(), 9);
    const std::vector<int> more = {9, 10, 11};
    // A filtered view has no size, so nothing can be reserved: 9 fills the tenth place, doubling 9
    // to 18, and 11 follows.
    stack.PushRange(more | std::views::filter([](int v) { return v != 10; }));  // length unknown up front
    EXPECT_EQ(stack.Count(), 11);
    EXPECT_EQ(stack.Capacity(), 18) << "one push past 9 doubles";
    EXPECT_EQ(stack.Pop(), 11);
}

TEST(ExportStack, PopsLastInFirstOutAndRefusesWhenEmpty) {
    ExportStack<int> stack;
    // The hint is lower than the real length of 3, which must cost a regrowth and not an item.
    stack.PushRange(std::list<int>{1, 2, 3}, 2);
    EXPECT_EQ(stack.Pop(), 3);
    EXPECT_EQ(stack.Pop(), 2);
    stack.Clear();
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(stack.Capacity(), 4) << "grown for the hint 2, doubled at the third item, kept by Clear";
    try {
        stack.Pop();
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "popping from an empty stack");
    }
    try {
        (void)stack.Peek();
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "NorvixExport: peeking on an empty stack");
    }
}
