#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

namespace detail {

// A decoded picture, rows bottom first (the Texture2D order).
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<Color32> pixels;
};

// PNG through libpng (CRCs checked), JPEG through libjpeg-turbo, BMP and TGA through stb_image.
// Refuses pictures whose header announces more than maxSide per side or maxPixels in all, or more
// pixel data than the bytes hold, before decoding them.
bool DecodeImage(std::span<const uint8_t> data, int maxSide, int64_t maxPixels, DecodedImage& out, std::string& error);

// 8-bit RGBA PNG; `pixels` holds width * height texels, bottom row first.
std::vector<uint8_t> EncodePng(int width, int height, const Color32* pixels);

}  // namespace detail
