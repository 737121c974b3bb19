/*
 * Checks that a feed page is read field by field, with bad pieces dropped, but is refused when its
 * count cannot serve for paging.
 */
#include "saves/catalog/VkFeedResponse.h"

#include <gtest/gtest.h>

TEST(VkFeedResponse, ReadsPostsAndSkipsMistypedFields) {
    const auto page = VkFeedResponse::Parse(R"({"count": 25, "posts": [
        {"id": "7", "author": "Ann", "doc": "https://x/7.txt", "images": ["a.jpg", 3, "b.jpg"]},
        5,
        {"id": 8}]})");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->count, 25);
    ASSERT_EQ(page->posts.size(), 2u);
    EXPECT_EQ(page->posts[0].author, "Ann");
    EXPECT_EQ(page->posts[0].images, (std::vector<std::string>{"a.jpg", "b.jpg"}));
    // The id is the number 8, not text, so it stays empty while the post is kept.
    EXPECT_EQ(page->posts[1].id, "");
    EXPECT_TRUE(page->posts[1].images.empty());
}

TEST(VkFeedResponse, RefusesPagesTheFeedCouldNotPageThrough) {
    // 1e12 and 4294967296 do not fit into 32 bits.
    for (const char* text : {"not json", "[]", R"({"count": -1})", R"({"count": 1e12})", R"({"count": "3"})",
                             R"({"count": 4294967296})"}) {
        std::string error;
        EXPECT_FALSE(VkFeedResponse::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
