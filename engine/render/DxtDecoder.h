#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/Color32.h"

// Block-compressed texel data (DXT1 / DXT5) decoded to RGBA8 on the CPU. Texels come out in the
// data's own order: the first row of blocks fills rows 0..3, which Texture2D reads as the bottom
// rows, as raw texture data is taken.
class DxtDecoder {
public:
    enum class Format { DXT1, DXT5 };

    // Bytes one mip level of that size needs: ((w + 3) / 4) * ((h + 3) / 4) * (8 or 16).
    static std::size_t RequiredBytes(Format format, int width, int height);
    // nullopt for a size outside 1..Texture2D::kMaxSize or fewer bytes than RequiredBytes;
    // extra bytes (further mip levels) are ignored.
    static std::optional<std::vector<Color32>> Decode(Format format, int width, int height,
                                                      std::span<const std::uint8_t> data);
};
