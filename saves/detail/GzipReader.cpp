/*
 * Unpacks one gzip member with zlib in a single loop: each pass inflates up to 64 KiB into a stack
 * buffer, tests the size cap, then appends. Every exit after a successful start calls inflateEnd,
 * and a failed result carries no bytes, only its status and error.
 */
#include "saves/detail/GzipReader.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace detail {

GzipReader::Inflated GzipReader::Decompress(const uint8_t* data, size_t size, size_t maxOutput) {
    Inflated result;
    // 18 bytes are the least a member can take: a 10-byte header and an 8-byte trailer.
    if (size < 18 || data[0] != 0x1F || data[1] != 0x8B || data[2] != 0x08) {
        result.status = Status::NotGzip;
        result.error = "not a gzip member";
        return result;
    }
    z_stream zs{};
    // 16 + window bits: gzip wrapper only; zlib checks the header fields, CRC and length.
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {
        result.status = Status::Corrupt;
        result.error = "cannot start the decompressor";
        return result;
    }
    zs.next_in = const_cast<Bytef*>(data);
    // zlib counts input in a uInt, so larger data is fed in pieces: 2.5 GiB goes in as 1, 1 and
    // 0.5 GiB.
    zs.avail_in = static_cast<uInt>(std::min<size_t>(size, 1u << 30));
    size_t inLeft = size - zs.avail_in;
    char buf[1 << 16];
    int rc = Z_OK;
    while (true) {
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        const size_t got = sizeof buf - zs.avail_out;
        if (result.bytes.size() + got > maxOutput) {
            inflateEnd(&zs);
            result.bytes.clear();
            result.status = Status::TooLarge;
            result.error = "the decompressed text is larger than " + std::to_string(maxOutput) + " bytes";
            return result;
        }
        result.bytes.append(buf, got);
        if (rc == Z_STREAM_END) break;  // one member; anything after its trailer is ignored
        // Only avail_in is refilled; zlib has already moved next_in to the following byte.
        if (zs.avail_in == 0 && inLeft > 0) {
            const uInt chunk = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
            zs.avail_in = chunk;
            inLeft -= chunk;
            continue;
        }
        // A cut-off member can end on Z_OK; the next pass then makes no progress and gets
        // Z_BUF_ERROR.
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) {
            result.error = "the gzip member is truncated";
        } else {
            result.error = std::string("the gzip member is damaged: ") + (zs.msg ? zs.msg : "inflate error");
        }
        inflateEnd(&zs);
        result.bytes.clear();
        result.status = Status::Corrupt;
        return result;
    }
    inflateEnd(&zs);
    return result;
}

}  // namespace detail
