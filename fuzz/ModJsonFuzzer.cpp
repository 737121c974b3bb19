// The mod description readers ("info.json", "tool.json") on any text. A refusal says why; an accepted
// text reads the same again, so nothing depends on state left by an earlier input.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "mods/ModJsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    const auto info = ParseModInfoJson(text, &error);
    if (!info) {
        FUZZ_CHECK(!error.empty());
    } else {
        const auto again = ParseModInfoJson(text);
        FUZZ_CHECK(again && again->name == info->name && again->version == info->version &&
                   again->simpleblocks.size() == info->simpleblocks.size());
        for (const auto& block : info->simpleblocks)
            if (block.connections) FUZZ_CHECK(block.connections->size() <= size);
    }

    error.clear();
    const auto tool = ParseToolJson(text, &error);
    if (!tool) {
        FUZZ_CHECK(!error.empty());
    } else {
        const auto again = ParseToolJson(text);
        FUZZ_CHECK(again && again->mesh == tool->mesh && again->name == tool->name);
    }
    return 0;
}
