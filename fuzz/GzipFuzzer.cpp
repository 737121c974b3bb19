// The gzip member reader on any bytes, with a small cap. An accepted text is within the cap and comes
// back unchanged through our own writer (bare member and padded buffer); a refusal says why and gives
// no text.
#include <cstdint>

#include "FuzzCheck.h"
#include "core/util/StringCompressor.h"
#include "engine/platform/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Debug::SetStderrEnabled(false);
    constexpr size_t kCap = size_t(1) << 20;
    const StringCompressor::TextResult read = StringCompressor::DecompressBytes(data, size, kCap);
    if (!read.ok) {
        FUZZ_CHECK(!read.error.empty());
        FUZZ_CHECK(read.text.empty());
        return 0;
    }
    FUZZ_CHECK(read.text.size() <= kCap);
    const std::vector<uint8_t> member = StringCompressor::CompressMember(read.text);
    const StringCompressor::TextResult back = StringCompressor::DecompressBytes(member.data(), member.size(), kCap);
    FUZZ_CHECK(back.ok && back.text == read.text);
    const StringCompressor::TextResult padded = StringCompressor::Decompress(StringCompressor::Compress(read.text));
    FUZZ_CHECK(padded.ok && padded.text == read.text);
    return 0;
}
