/*
 * Hides a block of bytes in the low bits of a picture, one byte per pixel, and reads it back.
 * Writing goes through ScaleFor, MakeBlock and Embed; reading goes through DecodePng and then
 * Extract. DecodePng turns the rows bottom up, so that pixel 0 means the same corner on both
 * paths. The libpng callbacks report failure by a long jump, which decides how DecodePng holds its
 * buffers.
 */
#include "saves/BlueprintPicture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "engine/render/Texture2D.h"

// One pixel holds one byte, and n includes the 4-byte length. At 1920 x 1080, c is 2073600, so a
// payload of 3000000 bytes gives 2, whose picture has 8294400 pixels. A block exactly as long as
// the picture counts as too large for that scale.
int BlueprintPicture::ScaleFor(size_t payloadSize, int64_t screenWidth, int64_t screenHeight) {
    const int64_t n = int64_t(payloadSize) + 4;
    const int64_t c = screenWidth * screenHeight;
    if (n < c) return 1;
    if (n < 4 * c) return 2;
    return 0;
}

std::vector<uint8_t> BlueprintPicture::MakeBlock(std::span<const uint8_t> payload) {
    std::vector<uint8_t> block(payload.size() + 4);
    const uint32_t n = uint32_t(int32_t(payload.size()));
    // Lowest byte first: a payload of 300 bytes starts with 2C 01 00 00.
    for (int i = 0; i < 4; ++i) block[size_t(i)] = uint8_t(n >> (8 * i));
    std::memcpy(block.data() + 4, payload.data(), payload.size());
    return block;
}

bool BlueprintPicture::Embed(std::vector<Color32>& pixels, std::span<const uint8_t> block) {
    if (block.size() > pixels.size()) return false;
    for (size_t i = 0; i < block.size(); ++i) {
        const uint8_t b = block[i];
        Color32& p = pixels[i];
        // Byte B4 is 10 11 01 00 in pairs, so red gets 00, green 01, blue 11 and alpha 10.
        // SetLowBits drops the higher bits of each shifted value.
        p.r = SetLowBits(p.r, b);
        p.g = SetLowBits(p.g, uint8_t(b >> 2));
        p.b = SetLowBits(p.b, uint8_t(b >> 4));
        p.a = SetLowBits(p.a, uint8_t(b >> 6));
    }
    return true;
}

std::optional<std::vector<uint8_t>> BlueprintPicture::Extract(std::span<const Color32> pixels) {
    if (pixels.size() < 4) return std::nullopt;
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= uint32_t(ByteFromPixel(pixels[size_t(i)])) << (8 * i);
    // In 64 bits: a count near the int32 limit plus 4 must not wrap past the picture's size.
    const int64_t count = int32_t(raw);
    // An untouched opaque picture is turned away here: alpha 255 sets the top two bits of the
    // fourth length byte, which makes the count negative.
    if (count < 0 || count + 4 > int64_t(pixels.size())) return std::nullopt;
    std::vector<uint8_t> payload(static_cast<size_t>(count));
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = ByteFromPixel(pixels[i + 4]);
    return payload;
}

namespace {

struct MemoryReader {
    std::span<const uint8_t> data;
    size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t size) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The position never passes the end, so the subtraction cannot wrap. libpng expects the full
    // size or an error, never a short read.
    if (size > reader->data.size() - reader->at) png_error(png, "the file ends early");
    std::memcpy(into, reader->data.data() + reader->at, size);
    reader->at += size;
}

// libpng does not allow this callback to return. The text is stored first because the jump lands
// at the setjmp in DecodePng.
void OnError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message ? message : "bad PNG";
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

}  // namespace

std::optional<BlueprintPicture::Pixels> BlueprintPicture::DecodePng(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        error = "not a PNG file";
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    if (!png) {
        error = "cannot start the PNG reader";
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{bytes, 0};
    // Locals written after setjmp and read after a longjmp must not live in registers.
    Pixels* volatile result = nullptr;
    std::vector<png_bytep>* volatile rows = nullptr;
    // setjmp returns 0 at first; a later libpng error comes back here with a nonzero value. Both
    // buffers may still be null then, which delete accepts.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (error.empty()) error = "bad PNG";
        delete result;
        delete rows;
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return std::nullopt;
    }
    png_set_read_fn(png, &reader, ReadFromMemory);
    png_set_user_limits(png, Texture2D::kMaxSize, Texture2D::kMaxSize);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    // Converting from another format would change or invent the low bits that hold the data, so
    // such files are refused.
    if (type != PNG_COLOR_TYPE_RGB_ALPHA || depth != 8) {
        error = "a blueprint picture is 8-bit RGBA; this one is not";
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    if (int64_t(width) * height > Texture2D::kMaxPixels) {
        error = "the picture is too large";
        png_destroy_read_struct(&png, &info, nullptr);
        return std::nullopt;
    }
    // No png_set_gamma or colour handling: the stored samples are the data.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    result = new Pixels{int(width), int(height), std::vector<Color32>(size_t(width) * height)};
    rows = new std::vector<png_bytep>(height);
    for (png_uint_32 y = 0; y < height; ++y)  // stored top row first; ours bottom row first
        (*rows)[y] = reinterpret_cast<png_bytep>(result->pixels.data() + size_t(height - 1 - y) * width);
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    Pixels out = std::move(*result);
    delete result;
    delete rows;
    return out;
}
