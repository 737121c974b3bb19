// A page of the news feed as the news panel reads it. A refused page says why; an accepted one has a
// count of 0 or more.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "saves/catalog/VkFeedResponse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto feed = VkFeedResponse::Parse(text, &error);
    if (!feed) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    FUZZ_CHECK(feed->count >= 0);
    return 0;
}
