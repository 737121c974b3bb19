#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One post of the news feed: its pictures and an attached level save.
struct VkFeedPost {
    std::string id;
    std::vector<std::string> images;
    std::string author;
    std::string doc;
};

// One requested page of the news feed.
struct VkFeedResponse {
    std::vector<VkFeedPost> posts;
    std::int32_t count = 0;

    // None (the reason in `error`) when the text is no JSON object or `count` is negative or not a
    // 32-bit integer; absent or mistyped post fields stay empty, non-object posts are skipped.
    static std::optional<VkFeedResponse> Parse(std::string_view text, std::string* error = nullptr);
};
