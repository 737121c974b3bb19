// The decoder of event content that peers send. What it accepts encodes to bytes that decode again and
// encode to the very same bytes (NaN floats compare unequal, bytes do not); a refusal names why.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/net/NetCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto value = NetCodec::Decode(data, size, &error);
    if (!value) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    const NetBytes first = NetCodec::Encode(*value);
    const auto back = NetCodec::Decode(first, &error);
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(NetCodec::Encode(*back) == first);
    return 0;
}
