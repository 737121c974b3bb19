#include "engine/render/detail/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cstring>

// stb_image is compiled privately into this file (static functions), so another library that also
// embeds it cannot clash at link time. It reads only BMP and TGA: its JPEG decoder writes past its
// tables on hostile Huffman tables, so JPEG goes to libjpeg-turbo.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace detail {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool CheckSize(int64_t w, int64_t h, int maxSide, int64_t maxPixels, std::string& error) {
    if (w <= 0 || h <= 0) {
        error = "image has no pixels";
        return false;
    }
    if (w > maxSide || h > maxSide || w * h > maxPixels) {
        error = "image too large: " + std::to_string(w) + " x " + std::to_string(h);
        return false;
    }
    return true;
}

bool DecodePng(std::span<const uint8_t> data, int maxSide, int64_t maxPixels, DecodedImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        error = std::string("bad PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (!CheckSize(image.width, image.height, maxSide, maxPixels, error)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(size_t(image.width) * image.height);
    // A negative stride makes libpng fill the buffer bottom row first.
    const png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        error = std::string("bad PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = int(image.width);
    out.height = int(image.height);
    out.pixels = std::move(pixels);
    png_image_free(&image);
    return true;
}

bool IsJpeg(std::span<const uint8_t> data) { return data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff; }

bool DecodeJpeg(std::span<const uint8_t> data, int maxSide, int64_t maxPixels, DecodedImage& out, std::string& error) {
    if (data.size() > size_t(ULONG_MAX)) {
        error = "image data too large";
        return false;
    }
    tjhandle handle = tjInitDecompress();
    if (!handle) {
        error = "cannot start the JPEG decoder";
        return false;
    }
    const auto fail = [&](const char* what) {
        error = std::string(what) + tjGetErrorStr2(handle);
        tjDestroy(handle);
        return false;
    };
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, data.data(), (unsigned long)data.size(), &w, &h, &subsampling, &colorspace) != 0)
        return fail("bad JPEG: ");
    if (!CheckSize(w, h, maxSide, maxPixels, error)) {
        tjDestroy(handle);
        return false;
    }
    std::vector<Color32> pixels(size_t(w) * h);
    // Warnings (a truncated or damaged stream) fail the picture instead of filling it with grey, and a
    // progressive file may not make the decoder loop over thousands of scans.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    if (tjDecompress2(handle, data.data(), (unsigned long)data.size(), reinterpret_cast<unsigned char*>(pixels.data()),
                      w, w * 4, h, cmyk ? TJPF_CMYK : TJPF_RGBA, flags) != 0)
        return fail("corrupt JPEG: ");
    tjDestroy(handle);
    // Four-channel JPEGs (print workflows) store inverted CMYK: each channel times K is the RGB value.
    if (cmyk)
        for (Color32& p : pixels)
            p = Color32(uint8_t(p.r * p.a / 255), uint8_t(p.g * p.a / 255), uint8_t(p.b * p.a / 255), 255);
    out.width = w;
    out.height = h;
    out.pixels = std::move(pixels);
    return true;
}

uint32_t Le16(std::span<const uint8_t> d, size_t at) { return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8; }
uint32_t Le32(std::span<const uint8_t> d, size_t at) { return Le16(d, at) | Le16(d, at + 2) << 16; }

// The fewest bytes a BMP or TGA needs for the pixels its header announces, or -1 when the header is not
// one of them. stb_image reads zeros past the end of the data, so a bare header would otherwise load
// as a huge empty picture.
int64_t AnnouncedLength(std::span<const uint8_t> d) {
    if (d.size() >= 18 && d[0] == 'B' && d[1] == 'M') {
        const int64_t offset = Le32(d, 10), headerSize = Le32(d, 14);
        int64_t w = 0, h = 0, bits = 0, compression = 0;
        if (headerSize == 12) {
            if (d.size() < 26) return INT64_MAX;
            w = int16_t(Le16(d, 18));
            h = int16_t(Le16(d, 20));
            bits = Le16(d, 24);
        } else {
            if (d.size() < 34) return INT64_MAX;
            w = int32_t(Le32(d, 18));
            h = int32_t(Le32(d, 22));
            bits = Le16(d, 28);
            compression = Le32(d, 30);
        }
        if (h < 0) h = -h;  // top row first
        if (w <= 0 || bits <= 0 || w > 65535 || h > 65535) return INT64_MAX;  // refused anyway; keeps sums small
        const int64_t stride = (w * bits + 31) / 32 * 4;
        // Run-length data has no fixed size (and stb refuses it); the others hold full rows.
        const int64_t pixelBytes = (compression == 1 || compression == 2) ? 0 : stride * h;
        return std::max(offset, 14 + headerSize) + pixelBytes;
    }
    if (d.size() >= 18) {
        const uint32_t mapType = d[1], type = d[2];
        const bool rle = type >= 9 && type <= 11;
        if (mapType > 1 || !((type >= 1 && type <= 3) || rle)) return -1;
        const int64_t mapBytes = mapType == 1 ? int64_t(Le16(d, 5)) * ((d[7] + 7) / 8) : 0;
        const int64_t w = Le16(d, 12), h = Le16(d, 14), pixelSize = (d[16] + 7) / 8;
        const int64_t pixels = w * h;
        // A run-length packet is a count byte and one pixel for at most 128 pixels.
        const int64_t pixelBytes = rle ? (pixels + 127) / 128 * (1 + pixelSize) : pixels * pixelSize;
        return 18 + d[0] + mapBytes + pixelBytes;
    }
    return -1;
}

// Reads from memory for stb and notes any read it asks for past the end, where it would invent zeros.
struct StbSource {
    std::span<const uint8_t> data;
    size_t at = 0;
    bool overran = false;

    static int Read(void* user, char* into, int size) {
        auto* s = static_cast<StbSource*>(user);
        const size_t n = std::min(size_t(std::max(size, 0)), s->data.size() - s->at);
        if (n == 0 && size > 0) s->overran = true;
        std::memcpy(into, s->data.data() + s->at, n);
        s->at += n;
        return int(n);
    }
    static void Skip(void* user, int n) {
        auto* s = static_cast<StbSource*>(user);
        if (n < 0) {
            s->at -= std::min(s->at, size_t(-int64_t(n)));
            return;
        }
        if (size_t(n) > s->data.size() - s->at) s->overran = true;
        s->at += std::min(size_t(n), s->data.size() - s->at);
    }
    static int Eof(void* user) {
        auto* s = static_cast<StbSource*>(user);
        return s->at >= s->data.size();
    }
};

// Neither format fits a picture in fewer bytes than a TGA header; stb would read the missing header
// bytes as zeros and decode all the pixels it announces before noticing.
constexpr size_t kShortestHeader = 18;

bool DecodeWithStb(std::span<const uint8_t> data, int maxSide, int64_t maxPixels, DecodedImage& out, std::string& error) {
    if (data.size() < kShortestHeader) {
        error = "image data shorter than a BMP or TGA header: " + std::to_string(data.size()) + " bytes";
        return false;
    }
    if (data.size() > size_t(INT32_MAX)) {
        error = "image data too large";
        return false;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int len = int(data.size());
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &comp)) {
        error = std::string("unsupported or corrupt image: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    if (!CheckSize(w, h, maxSide, maxPixels, error)) return false;
    if (const int64_t needed = AnnouncedLength(data); needed > int64_t(data.size())) {
        error = "image data cut short: " + std::to_string(data.size()) + " bytes where the header announces " +
                (needed == INT64_MAX ? std::string("more") : std::to_string(needed));
        return false;
    }
    StbSource source{data};
    const stbi_io_callbacks io{&StbSource::Read, &StbSource::Skip, &StbSource::Eof};
    stbi_uc* decoded = stbi_load_from_callbacks(&io, &source, &w, &h, &comp, 4);
    if (!decoded) {
        error = std::string("corrupt image: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?");
        return false;
    }
    if (source.overran) {
        stbi_image_free(decoded);
        error = "image data cut short";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * h);
    // stb delivers the top row first.
    for (int row = 0; row < h; ++row)
        std::memcpy(&out.pixels[size_t(h - 1 - row) * w], decoded + size_t(row) * w * 4, size_t(w) * 4);
    stbi_image_free(decoded);
    return true;
}

}  // namespace

bool DecodeImage(std::span<const uint8_t> data, int maxSide, int64_t maxPixels, DecodedImage& out, std::string& error) {
    if (data.empty()) {
        error = "no image data";
        return false;
    }
    if (data.size() >= sizeof kPngSignature && std::memcmp(data.data(), kPngSignature, sizeof kPngSignature) == 0)
        return DecodePng(data, maxSide, maxPixels, out, error);
    if (IsJpeg(data)) return DecodeJpeg(data, maxSide, maxPixels, out, error);
    return DecodeWithStb(data, maxSide, maxPixels, out, error);
}

std::vector<uint8_t> EncodePng(int width, int height, const Color32* pixels) {
    static_assert(sizeof(Color32) == 4, "Color32 must be packed RGBA8");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    // Bottom row first in memory, top row first in the file.
    const png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, stride, nullptr)) return {};
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, stride, nullptr)) return {};
    bytes.resize(size);
    return bytes;
}

}  // namespace detail
