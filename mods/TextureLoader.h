#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>

class Texture2D;

// Picture files of mods to textures: png and jpg through the engine's decoder, uncompressed TGA
// (24 or 32 bits) and DDS with DXT1 or DXT5 data read here. No cache (the registry keeps one).
// Sizes are checked before anything is allocated.
class TextureLoader {
public:
    static constexpr int kMaxTgaSide = 8192;
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{300} << 20;

    // None for a missing file or an extension other than .png, .jpg, .tga, .dds (any case).
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path, bool normalMap);
    // None (logged) for a depth other than 24/32, a side outside 1..kMaxTgaSide, or too few bytes.
    static std::shared_ptr<Texture2D> LoadTGA(const std::string& path);
    static std::shared_ptr<Texture2D> LoadTGA(std::istream& stream);
    // Never none: a bad file gives an 8 x 8 texture and "Error: Could not load DDS".
    static std::shared_ptr<Texture2D> LoadDDSManual(const std::string& path);
    // (r, g, b, a) -> (g, g, b, r) on the CPU copy; not applied.
    static void SetNormalMap(Texture2D& texture);
};
