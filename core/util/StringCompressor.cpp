#include "core/util/StringCompressor.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/platform/Debug.h"

namespace {

constexpr uint8_t kHeader[10] = {0x1F, 0x8B, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};

void LogSizes(size_t original, size_t compressed) {
    Debug::Log("Сжатие завершено. Исходный размер: " + std::to_string(original) +
               "  сжатый размер: " + std::to_string(compressed) + ".");
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Mimics the growth of the memory stream the member is written into.
struct GrowingBuffer {
    std::vector<uint8_t> data = std::vector<uint8_t>(256, 0);
    size_t length = 0;
    void Write(const uint8_t* p, size_t n) {
        if (length + n > data.size()) data.resize(std::max(data.size() * 2, length + n), 0);
        std::copy(p, p + n, data.begin() + static_cast<std::ptrdiff_t>(length));
        length += n;
    }
};

}  // namespace

std::vector<uint8_t> StringCompressor::CompressMember(std::string_view text, size_t* sizeBeforeClose) {
    std::vector<uint8_t> out(kHeader, kHeader + sizeof kHeader);
    z_stream zs{};
    // Raw deflate at the fastest level: the header above is ours.
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> body(deflateBound(&zs, static_cast<uLong>(text.size())) + 16);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    zs.avail_in = static_cast<uInt>(text.size());
    zs.next_out = body.data();
    zs.avail_out = static_cast<uInt>(body.size());
    deflate(&zs, Z_NO_FLUSH);
    if (sizeBeforeClose) *sizeBeforeClose = sizeof kHeader + zs.total_out;
    while (deflate(&zs, Z_FINISH) == Z_OK) {
        const size_t used = zs.total_out;
        body.resize(body.size() * 2);
        zs.next_out = body.data() + used;
        zs.avail_out = static_cast<uInt>(body.size() - used);
    }
    body.resize(zs.total_out);
    deflateEnd(&zs);
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uInt>(text.size()));
    PutLe32(out, static_cast<uint32_t>(crc));
    PutLe32(out, static_cast<uint32_t>(text.size()));
    return out;
}

StringCompressor::WriteResult StringCompressor::CompressToFile(std::string_view text, const std::string& path) {
    size_t before = 0;
    const std::vector<uint8_t> member = CompressMember(text, &before);
    LogSizes(text.size(), before);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return {false, "cannot create file: " + path};
    file.write(reinterpret_cast<const char*>(member.data()), static_cast<std::streamsize>(member.size()));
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
    buffer.Write(member.data(), sizeof kHeader);
    buffer.Write(member.data() + sizeof kHeader, member.size() - sizeof kHeader - 8);
    buffer.Write(member.data() + member.size() - 8, 8);
    return buffer.data;
}

StringCompressor::TextResult StringCompressor::DecompressBytes(const uint8_t* data, size_t size) {
    TextResult result;
    if (size == 0) {
        result.ok = true;
        return result;
    }
    z_stream zs{};
    if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) {  // gzip wrapper only
        result.error = "inflate init failed";
        return result;
    }
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    do {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - zs.avail_out);
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;  // input ended inside the member
            break;
        }
    } while (rc != Z_STREAM_END);
    if (rc != Z_STREAM_END) {
        result.error = std::string("gzip: ") + (zs.msg ? zs.msg : "damaged or truncated data");
        inflateEnd(&zs);
        return result;
    }
    inflateEnd(&zs);
    result.ok = true;
    result.text = std::move(out);
    return result;
}

StringCompressor::TextResult StringCompressor::DecompressFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::ofstream create(path, std::ios::binary);
        if (!create) return {false, {}, "cannot create file: " + path};
        return {true, {}, {}};
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return {false, {}, "cannot open file: " + path};
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return DecompressBytes(bytes.data(), bytes.size());
}

StringCompressor::TextResult StringCompressor::Decompress(const std::vector<uint8_t>& bytes) {
    TextResult result = DecompressBytes(bytes.data(), bytes.size());
    if (result.ok) Debug::Log("string restored");
    return result;
}
