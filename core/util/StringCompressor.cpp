/*
 * Builds gzip members by hand around zlib's raw deflate and reads them back through zlib's gzip
 * mode. CompressMember produces the exact bytes; CompressToFile writes them as they are, while
 * Compress replays them through a growing buffer and returns that buffer with its zero padding. On
 * the way back, DecompressFile and Decompress both end in DecompressBytes, which checks the
 * header, sizes the output and enforces the cap. That function stops after one member, which is
 * why the padding does no harm. Failures in reading and in file access come back in result
 * structs.
 */
#include "core/util/StringCompressor.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/Debug.h"

namespace {

// CompressMember and Compress take their offsets from the size of this array. DecompressBytes
// insists on the first three bytes and leaves the rest to zlib.
constexpr uint8_t kHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};

void LogSizes(size_t original, size_t compressed) {
    Debug::Log("Сжатие завершено. Исходный размер: " + std::to_string(original) +
               "  сжатый размер: " + std::to_string(compressed) + ".");
}

// Writes the lowest byte first on a host of either byte order, as the gzip trailer requires:
// 0x01020304 becomes 04 03 02 01.
void PutLe32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Mimics the growth of the memory stream the member is written into.
struct GrowingBuffer {
    // The final size depends on how the bytes are split into writes. Writes of 10, 300 and 8 bytes
    // grow it from 256 to 512 once, and the result is 318 bytes of member followed by 194 zeros.
    std::vector<uint8_t> data = std::vector<uint8_t>(256, 0);
    size_t length = 0;
    void Write(const uint8_t* p, size_t n) {
        // Doubling may still be too little for one large write, so the larger of the two sizes
        // wins: 10 bytes held plus 600 new ones gives 610, not 512.
        if (length + n > data.size()) data.resize(std::max(data.size() * 2, length + n), 0);
        std::copy(p, p + n, data.begin() + static_cast<std::ptrdiff_t>(length));
        length += n;
    }
};

}  // namespace

std::vector<uint8_t> StringCompressor::CompressMember(std::string_view text, size_t* sizeBeforeClose) {
    // Zeroing the stream leaves the allocator hooks null, which makes zlib use its own. The
    // negative window bits passed below suppress zlib's header and trailer, so this function has
    // to supply both.
    z_stream zs{};
    // Raw deflate at the fastest level: the header above is ours.
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // Deflate into an uninitialised buffer of the worst-case size (pages never written cost nothing), then
    // copy only the member into the result.
    size_t capacity = deflateBound(&zs, static_cast<uLong>(text.size())) + 16;
    auto body = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = body.get();
    zs.avail_out = static_cast<uInt>(capacity);
    // Consumes the input without ending the stream, so that the count taken next excludes what
    // zlib still holds back. The Z_FINISH loop then emits the remainder.
    deflate(&zs, Z_NO_FLUSH);
    // This is the size that both callers log. It covers the header and the output so far, not the
    // pending data or the 8 trailer bytes, so it is smaller than the member returned.
    if (sizeBeforeClose) *sizeBeforeClose = sizeof kHeader + zs.total_out;
    // Z_OK from a finishing call means that the output room ran out before the end of the stream.
    // The bytes so far move to a buffer twice as large, and next_out must be pointed into it again
    // because the old block is freed.
    while (deflate(&zs, Z_FINISH) == Z_OK) {
        const size_t used = zs.total_out;
        auto larger = std::make_unique_for_overwrite<uint8_t[]>(capacity * 2);
        std::copy(body.get(), body.get() + used, larger.get());
        body = std::move(larger);
        capacity *= 2;
        zs.next_out = body.get() + used;
        zs.avail_out = static_cast<uInt>(capacity - used);
    }
    // The total has to be read before deflateEnd, which releases the stream's state.
    const size_t bodySize = zs.total_out;
    deflateEnd(&zs);

    // The checksum covers the uncompressed text, as does the length stored after it. The inner
    // call with Z_NULL yields the starting value.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uInt>(text.size()));
    // The layout is 10 header bytes, the deflate body, then 4 bytes of CRC and 4 of length.
    // Inflate verifies the trailer in that order.
    std::vector<uint8_t> out(sizeof kHeader + bodySize + 8);
    std::memcpy(out.data(), kHeader, sizeof kHeader);
    std::memcpy(out.data() + sizeof kHeader, body.get(), bodySize);
    PutLe32(out.data() + sizeof kHeader + bodySize, static_cast<uint32_t>(crc));
    PutLe32(out.data() + sizeof kHeader + bodySize + 4, static_cast<uint32_t>(text.size()));
    return out;
}

StringCompressor::WriteResult StringCompressor::CompressToFile(std::string_view text, const std::string& path) {
    size_t before = 0;
    const std::vector<uint8_t> member = CompressMember(text, &before);
    LogSizes(text.size(), before);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return {false, "cannot create file: " + path};
    file.write(reinterpret_cast<const char*>(member.data()), static_cast<std::streamsize>(member.size()));
    // Closing flushes the stream's buffer, so a write error may surface only here. Testing the
    // stream before this call could report success too early.
    file.close();
    if (!file) return {false, "cannot write file: " + path};
    return {true, {}};
}

std::vector<uint8_t> StringCompressor::Compress(std::string_view text) {
    size_t before = 0;
    const std::vector<uint8_t> member = CompressMember(text, &before);
    LogSizes(text.size(), before);
    // Header, body and trailer arrive as three writes into the growing buffer.
    GrowingBuffer buffer;
    // Merging these writes would change the returned size. With a 600-byte body the buffer goes
    // 256, 610, 1220, whereas a single write of 618 bytes would stop at 618.
    buffer.Write(member.data(), sizeof kHeader);
    buffer.Write(member.data() + sizeof kHeader, member.size() - sizeof kHeader - 8);
    buffer.Write(member.data() + member.size() - 8, 8);
    return buffer.data;
}

StringCompressor::TextResult StringCompressor::DecompressBytes(const uint8_t* data, size_t size, size_t maxOutput) {
    TextResult result;
    // An empty input returns before the data pointer is read, so a null pointer is acceptable with
    // size 0.
    if (size == 0) {
        result.ok = true;
        return result;
    }
    // 18 bytes are the 10 of the header plus the 8 of the trailer. The check also keeps the reads
    // at size - 4 to size - 1 below within the data.
    if (size < 18 || data[0] != 0x1F || data[1] != 0x8B || data[2] != 0x08) {
        result.error = "not a gzip member";
        return result;
    }
    z_stream zs{};
    // 16 + window bits: gzip wrapper only; zlib checks the header fields, CRC and length.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        result.error = "cannot start the decompressor";
        return result;
    }
    // zlib counts in 32 bits: feed the input in slices of at most 1 GiB.
    constexpr size_t kSlice = size_t(1) << 30;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(std::min(size, kSlice));
    size_t inLeft = size - zs.avail_in;
    // Inflate straight into the text, which grows by doubling. The trailer's length (when the member ends
    // the data) sizes it at once; it is only a hint, bounded by what deflate can expand to and by the cap,
    // one byte past which shows a text that is too large.
    const size_t limit = maxOutput == SIZE_MAX ? maxOutput : maxOutput + 1;
    // Little-endian length from the last four bytes. For a buffer from Compress these may be
    // padding zeros, and the 64 KiB minimum below then takes over.
    const size_t trailerLength = static_cast<size_t>(data[size - 4]) | (static_cast<size_t>(data[size - 3]) << 8) |
                                 (static_cast<size_t>(data[size - 2]) << 16) | (static_cast<size_t>(data[size - 1]) << 24);
    // The division guards the multiplication against wrapping.
    const size_t expandable = size > SIZE_MAX / 1032 ? SIZE_MAX : size * 1032;
    // The extra byte keeps a correct hint from filling the string completely. A 20-byte input that
    // claims 4 GB gets only 20 * 1032 = 20640 bytes at first, or less if the limit is lower.
    size_t capacity = std::min({std::max<size_t>(trailerLength + 1, 1 << 16), expandable, limit});
    std::string out;
    size_t produced = 0;
    while (true) {
        // True on the first pass, when both are 0, and again whenever the string is full. A string
        // already at the limit may not grow, so the text is refused.
        if (produced == out.size()) {
            if (out.size() >= limit) {
                result.error = "the decompressed text is larger than " + std::to_string(maxOutput) + " bytes";
                break;
            }
            out.resize(out.empty() ? capacity : std::min(out.size() * 2, limit));
        }
        // Output room is also a 32-bit count in zlib; a larger remainder is offered over several
        // passes.
        const size_t room = std::min(out.size() - produced, size_t(UINT32_MAX));
        zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        zs.avail_out = static_cast<uInt>(room);
        const int rc = inflate(&zs, Z_NO_FLUSH);
        produced += room - zs.avail_out;
        if (rc == Z_STREAM_END) {  // one member; anything after its trailer is ignored
            // The stream can end in the same call that fills the last byte. With a cap of 100 the
            // limit is 101, and a text of exactly 101 bytes is caught here rather than at the top
            // of the loop.
            if (produced > maxOutput) {
                result.error = "the decompressed text is larger than " + std::to_string(maxOutput) + " bytes";
                break;
            }
            out.resize(produced);
            result.ok = true;
            result.text = std::move(out);
            break;
        }
        // Refilling comes before the return code is judged, since running dry between slices is no
        // error. next_in stays as it is: inflate has advanced it to the start of the next slice.
        if (zs.avail_in == 0 && inLeft > 0) {
            zs.avail_in = static_cast<uInt>(std::min(inLeft, kSlice));
            inLeft -= zs.avail_in;
            continue;
        }
        // If the input is used up, the next call can make no progress and returns Z_BUF_ERROR,
        // which ends the loop as a truncated member.
        if (rc == Z_OK) continue;
        result.error = rc == Z_BUF_ERROR && zs.avail_in == 0
                           ? "the gzip member is truncated"
                           : std::string("the gzip member is damaged: ") + (zs.msg ? zs.msg : "inflate error");
        break;
    }
    inflateEnd(&zs);
    return result;
}

StringCompressor::TextResult StringCompressor::DecompressFile(const std::string& path, size_t maxOutput) {
    std::error_code ec;
    // With the error code argument this does not throw. A directory or a failed status query also
    // ends up as notFound.
    if (!std::filesystem::is_regular_file(path, ec)) {
        TextResult missing;
        missing.notFound = true;
        missing.error = "file not found: " + path;
        return missing;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return {false, false, {}, "cannot open file: " + path};
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecompressBytes(bytes.data(), bytes.size(), maxOutput);
}

// Uses the default cap, and accepts the padded buffer from Compress as well as an exact member.
StringCompressor::TextResult StringCompressor::Decompress(const std::vector<uint8_t>& bytes) {
    TextResult result = DecompressBytes(bytes.data(), bytes.size());
    if (result.ok) Debug::Log("string restored");
    return result;
}
