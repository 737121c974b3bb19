#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Turns a text (level saves, blueprints) into one gzip member of its UTF-8 bytes and back. The header
// is fixed: 1F 8B 08 00, no time, extra flags 04 (fastest), OS 0; the trailer holds the CRC-32 and the
// byte count. Readers take any conforming single member and ignore bytes after its trailer.
class StringCompressor {
public:
    // Decompressed texts larger than this are refused: saves and blueprints also come from downloads
    // and peers, and a small member must not inflate into all the memory.
    static constexpr size_t kMaxOutput = size_t(512) << 20;

    struct TextResult {
        bool ok = false;
        bool notFound = false;  // the file does not exist (nothing is created)
        std::string text;
        std::string error;  // the file system's or the decompressor's message when !ok
    };
    struct WriteResult {
        bool ok = false;
        std::string error;
    };

    // Creates or truncates the file and writes the compressed text.
    [[nodiscard]] static WriteResult CompressToFile(std::string_view text, const std::string& path);
    // The whole buffer that received the member: the member, then zeros up to the buffer's capacity
    // (256 at first, doubling or growing to the size needed on each write that does not fit).
    static std::vector<uint8_t> Compress(std::string_view text);
    // A missing file is notFound and creates nothing; an empty file is the empty text.
    [[nodiscard]] static TextResult DecompressFile(const std::string& path, size_t maxOutput = kMaxOutput);
    [[nodiscard]] static TextResult Decompress(const std::vector<uint8_t>& bytes);

    // The exact member bytes (no padding); the body of both compress operations.
    static std::vector<uint8_t> CompressMember(std::string_view text, size_t* sizeBeforeClose = nullptr);
    // Any conforming gzip member at the start of `data` (bytes after its trailer are ignored), at most
    // `maxOutput` bytes of text; no bytes are the empty text.
    [[nodiscard]] static TextResult DecompressBytes(const uint8_t* data, size_t size, size_t maxOutput = kMaxOutput);
};
