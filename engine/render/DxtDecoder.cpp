/*
 * Turns DXT1 and DXT5 blocks into a flat array of RGBA texels. Decode checks the size and the byte
 * count first, then walks the 4x4 blocks row by row; for each block it builds a colour palette
 * and, for DXT5, an alpha palette, and looks each texel up by its packed index. The helpers keep
 * no state and read block bytes without checks, so Decode's early returns are what keep their
 * reads in range.
 */
#include "engine/render/DxtDecoder.h"

#include <array>

#include "engine/render/Texture2D.h"

namespace {

// Adding half the divisor rounds to nearest: red 16 gives (4080 + 15) / 31 = 132.
Color32 From565(std::uint16_t v) {
    const int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return {std::uint8_t((r * 255 + 15) / 31), std::uint8_t((g * 255 + 31) / 63), std::uint8_t((b * 255 + 15) / 31),
            255};
}

// Built from single bytes, so neither alignment nor the host's byte order matters.
std::uint16_t Read16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// The four colours of a colour block; `threeColour` picks the 1-bit-alpha mode of DXT1.
std::array<Color32, 4> Palette(const std::uint8_t* block, bool allowThreeColour) {
    const std::uint16_t v0 = Read16(block), v1 = Read16(block + 2);
    const Color32 c0 = From565(v0), c1 = From565(v1);
    std::array<Color32, 4> p{c0, c1, {}, {}};
    const auto mix = [](std::uint8_t a, std::uint8_t b, int wa, int wb, int d) {
        return std::uint8_t((a * wa + b * wb) / d);
    };
    // The order of the two raw values picks the mode. DXT5 passes false and so gets four opaque
    // colours in either order; ends of 255 and 0 give 170 and 85 between them.
    if (v0 > v1 || !allowThreeColour) {
        p[2] = {mix(c0.r, c1.r, 2, 1, 3), mix(c0.g, c1.g, 2, 1, 3), mix(c0.b, c1.b, 2, 1, 3), 255};
        p[3] = {mix(c0.r, c1.r, 1, 2, 3), mix(c0.g, c1.g, 1, 2, 3), mix(c0.b, c1.b, 1, 2, 3), 255};
    } else {
        p[2] = {mix(c0.r, c1.r, 1, 1, 2), mix(c0.g, c1.g, 1, 1, 2), mix(c0.b, c1.b, 1, 1, 2), 255};
        p[3] = {0, 0, 0, 0};
    }
    return p;
}

std::array<std::uint8_t, 8> AlphaPalette(const std::uint8_t* block) {
    const int a0 = block[0], a1 = block[1];
    std::array<std::uint8_t, 8> a{std::uint8_t(a0), std::uint8_t(a1)};
    // With a0 above a1 there are six steps between them (255 and 0 start with 1530 / 7 = 218);
    // otherwise four steps, plus fixed 0 and 255.
    if (a0 > a1) {
        for (int i = 1; i <= 6; ++i) a[i + 1] = std::uint8_t(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (int i = 1; i <= 4; ++i) a[i + 1] = std::uint8_t(((5 - i) * a0 + i * a1) / 5);
        a[6] = 0;
        a[7] = 255;
    }
    return a;
}

}  // namespace

std::size_t DxtDecoder::RequiredBytes(Format format, int width, int height) {
    if (width <= 0 || height <= 0) return 0;
    // Partial blocks count as whole ones: 5x5 texels need 2x2 blocks, 32 bytes in DXT1.
    const std::size_t blocks = std::size_t((width + 3) / 4) * std::size_t((height + 3) / 4);
    return blocks * (format == Format::DXT1 ? 8 : 16);
}

std::optional<std::vector<Color32>> DxtDecoder::Decode(Format format, int width, int height,
                                                       std::span<const std::uint8_t> data) {
    if (width < 1 || height < 1 || width > Texture2D::kMaxSize || height > Texture2D::kMaxSize) return std::nullopt;
    // Multiplied in 64 bits so the area cannot overflow int before the comparison.
    if (std::int64_t(width) * height > Texture2D::kMaxPixels) return std::nullopt;
    if (data.size() < RequiredBytes(format, width, height)) return std::nullopt;
    std::vector<Color32> out(std::size_t(width) * height);
    const int bw = (width + 3) / 4, bh = (height + 3) / 4;
    const std::size_t blockSize = format == Format::DXT1 ? 8 : 16;
    const std::uint8_t* p = data.data();
    for (int by = 0; by < bh; ++by) {
        for (int bx = 0; bx < bw; ++bx, p += blockSize) {
            // A DXT5 block holds 8 bytes of alpha before its colour part.
            const std::uint8_t* colour = format == Format::DXT1 ? p : p + 8;
            const auto palette = Palette(colour, format == Format::DXT1);
            std::array<std::uint8_t, 8> alphas{};
            std::uint64_t alphaBits = 0;
            if (format == Format::DXT5) {
                alphas = AlphaPalette(p);
                for (int i = 0; i < 6; ++i) alphaBits |= std::uint64_t(p[2 + i]) << (8 * i);
            }
            const std::uint32_t indices =
                std::uint32_t(colour[4]) | (std::uint32_t(colour[5]) << 8) | (std::uint32_t(colour[6]) << 16) |
                (std::uint32_t(colour[7]) << 24);
            for (int ty = 0; ty < 4; ++ty) {
                const int y = by * 4 + ty;
                if (y >= height) break;
                for (int tx = 0; tx < 4; ++tx) {
                    const int x = bx * 4 + tx;
                    // Blocks on the edge carry texels outside the image: at width 5 the second
                    // block column writes only x = 4.
                    if (x >= width) continue;
                    const int t = ty * 4 + tx;
                    // Texel 0 sits in the lowest bits; texel 5 uses colour bits 10-11 and alpha
                    // bits 15-17.
                    Color32 c = palette[(indices >> (2 * t)) & 3];
                    if (format == Format::DXT5) c.a = alphas[(alphaBits >> (3 * t)) & 7];
                    out[std::size_t(y) * width + x] = c;
                }
            }
        }
    }
    return out;
}
