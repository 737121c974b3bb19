/*
 * Turns the text of one feed page into posts and a count. It is strict about the page itself,
 * where a bad count refuses everything, and lenient about single posts, so one odd entry doesn't
 * cost the reader the rest.
 */
#include "saves/catalog/VkFeedResponse.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace {

std::string TextField(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

std::optional<VkFeedResponse> VkFeedResponse::Parse(std::string_view text, std::string* error) {
    const auto fail = [error](const char* why) -> std::optional<VkFeedResponse> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With exceptions switched off, broken text yields a discarded value, which the next line
    // tests.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return fail("the feed page is not a JSON object");
    VkFeedResponse response;
    if (const auto count = json.find("count"); count != json.end()) {
        if (!count->is_number_integer()) return fail("the feed's count is not a whole number");
        const auto value = count->get<std::int64_t>();
        // An unsigned number too big for 64 signed bits turns negative in the conversion above, so
        // the first test refuses it as well.
        if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
            return fail("the feed's count is out of range");
        response.count = static_cast<std::int32_t>(value);
    }
    // A page without a posts array is still a valid page with an empty list.
    if (const auto posts = json.find("posts"); posts != json.end() && posts->is_array()) {
        for (const auto& item : *posts) {
            if (!item.is_object()) continue;
            VkFeedPost post{TextField(item, "id"), {}, TextField(item, "author"), TextField(item, "doc")};
            if (const auto images = item.find("images"); images != item.end() && images->is_array())
                for (const auto& image : *images)
                    if (image.is_string()) post.images.push_back(image.get<std::string>());
            response.posts.push_back(std::move(post));
        }
    }
    return response;
}
