#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color32.h"

// The blueprint picture: a screenshot whose first pixels carry a block of bytes, two bits in the low
// bits of each channel (red bits 0-1, green 2-3, blue 4-5, alpha 6-7). The block is a signed 32-bit
// little-endian length and then that many payload bytes. Pixel 0 is the bottom-left pixel and rows
// run bottom up, the order of Texture2D's pixels.
class BlueprintPicture {
public:
    // 1 when the block of a payload fits the picture, 2 when it fits twice the width and height, 0
    // when it fits neither.
    static int ScaleFor(size_t payloadSize, int64_t screenWidth, int64_t screenHeight);
    // The length prefix and the payload.
    static std::vector<uint8_t> MakeBlock(std::span<const uint8_t> payload);
    // Writes the block into pixels 0 .. block size - 1; false (nothing written) when it does not fit.
    static bool Embed(std::vector<Color32>& pixels, std::span<const uint8_t> block);
    // The payload the pixels carry; none when the stored length is negative or larger than the picture.
    static std::optional<std::vector<uint8_t>> Extract(std::span<const Color32> pixels);

    static uint8_t ByteFromPixel(Color32 pixel) {
        return uint8_t((pixel.r & 3) | (pixel.g & 3) << 2 | (pixel.b & 3) << 4 | (pixel.a & 3) << 6);
    }
    // Two bits into a channel, keeping its upper six.
    static uint8_t SetLowBits(uint8_t channel, uint8_t bits) { return uint8_t((channel & 0xFC) | (bits & 3)); }

    struct Pixels {
        int width = 0, height = 0;
        std::vector<Color32> pixels;  // bottom row first
    };
    // Decodes a PNG exactly as stored: 8-bit RGBA only (the data lives in all four channels), no
    // gamma or colour conversion whatever chunks the file carries. None with `error` set otherwise.
    static std::optional<Pixels> DecodePng(std::span<const uint8_t> png, std::string& error);
};
