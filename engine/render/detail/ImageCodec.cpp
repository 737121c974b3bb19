#include "engine/render/detail/ImageCodec.h"

#include <png.h>

#include <cstring>

// stb_image is compiled privately into this file (static functions), so another library that also
// embeds it cannot clash at link time.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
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

bool DecodeWithStb(std::span<const uint8_t> data, int maxSide, int64_t maxPixels, DecodedImage& out, std::string& error) {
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
    stbi_uc* decoded = stbi_load_from_memory(bytes, len, &w, &h, &comp, 4);
    if (!decoded) {
        error = std::string("corrupt image: ") + (stbi_failure_reason() ? stbi_failure_reason() : "?");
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
