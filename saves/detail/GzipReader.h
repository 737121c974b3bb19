#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace detail {

/// Reads one gzip member (RFC 1952) with a cap on the decompressed size. Writing goes through
/// StringCompressor, whose member layout the save files fix.
struct GzipReader {
    /// Decompressed texts larger than this are refused: saves and blueprints also come from
    /// downloads and peers, and a small bomb must not take the memory.
    static constexpr size_t kDefaultMaxOutput = size_t(512) << 20;

    enum class Status { Ok, NotGzip, Corrupt, TooLarge };
    struct Inflated {
        Status status = Status::Ok;
        std::string bytes;
        std::string error;  // empty when Ok
    };
    /// Accepts any valid gzip member at the start of `data`; bytes after its trailer are ignored.
    static Inflated Decompress(const uint8_t* data, size_t size, size_t maxOutput = kDefaultMaxOutput);
};

}  // namespace detail
