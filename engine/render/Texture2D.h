#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/render/Texture.h"

class RenderTexture;

// An RGBA8 picture kept in memory. Origin bottom-left: pixel (0, 0) is the bottom-left corner and
// row 0 of GetPixels/GetPixels32 (indices 0 .. width-1) is the bottom row; PNG files store the top
// row first, so encode and decode flip rows. Pixel edits become visible to the desktop renderer
// on Apply (which bumps version()); LoadImage and Reinitialize apply by themselves.
class Texture2D final : public Texture {
public:
    static constexpr int kMaxSize = 16384;                  // per side
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;  // 256 MB of RGBA8

    // Sizes outside 1..kMaxSize are clamped into it (logged). Starts fully transparent black.
    Texture2D(int width, int height, bool mipChain = true);
    Texture2D(const Texture2D& other) = default;
    Texture2D& operator=(const Texture2D& other) = default;

    bool mipChain() const { return mipChain_; }

    // Out-of-range indices follow wrapMode (repeat, clamp or mirror).
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    // Bilinear sample at normalised (u, v), (0, 0) the bottom-left corner of the first texel;
    // neighbours outside the picture follow wrapMode.
    Color GetPixelBilinear(float u, float v) const;
    // Out-of-range writes are ignored.
    void SetPixel(int x, int y, const Color& c);
    void SetPixel32(int x, int y, Color32 c);

    std::vector<Color> GetPixels() const;
    // A block, clipped to the texture; returns empty when the block lies outside.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    std::vector<Color32> GetPixels32() const { return pixels_; }
    // The whole picture, width * height values bottom row first; false (and nothing written) when
    // the count differs.
    bool SetPixels(const std::vector<Color>& colors);
    bool SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors);
    bool SetPixels32(const std::vector<Color32>& colors);
    // Zero-copy view for the desktop upload (width * height RGBA8 texels, bottom row first).
    std::span<const Color32> rawPixels() const { return pixels_; }

    void Apply(bool updateMipmaps = true);
    // New size, contents cleared to transparent black; false for sizes outside the limits.
    bool Reinitialize(int width, int height);
    void Fill(Color32 c);

    // Lossless 8-bit RGBA PNG of the current pixels.
    std::vector<uint8_t> EncodeToPNG() const;
    // Decodes PNG, JPEG, BMP or TGA bytes, resizing the texture to the picture. On failure the
    // texture is unchanged and `error` (when given) says why. Pictures over the limits are refused.
    [[nodiscard]] bool LoadImage(std::span<const uint8_t> data, std::string* error = nullptr);

    // Copies a block of the render texture's colour buffer into this texture at (destX, destY);
    // the block is clipped to both pictures. Call Apply afterwards, as after SetPixels.
    void ReadPixels(const RenderTexture& source, int srcX, int srcY, int blockWidth, int blockHeight, int destX,
                    int destY);

private:
    int WrapIndex(int i, int size) const;

    std::vector<Color32> pixels_;
    bool mipChain_ = true;
};
