/*
 * Holds the picture as one flat array of Color32, row after row, with texel (x, y) at y * width +
 * x. Single-texel reads fold out-of-range indices back in through WrapIndex, single writes drop
 * them, and the block SetPixels refuses the whole call. Edits touch the array alone; Apply,
 * Reinitialize and LoadImage also raise the version. Code that changes the size must replace the
 * array as well, because indices are computed from the current width and height.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#include "engine/platform/Debug.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/detail/ImageCodec.h"

namespace {
int ClampSide(int v) {
    if (v >= 1 && v <= Texture2D::kMaxSize) return v;
    Debug::LogError("Texture2D: size " + std::to_string(v) + " out of range, clamped");
    return std::clamp(v, 1, Texture2D::kMaxSize);
}
// The area is tested apart from the sides, in 64 bits: 16384 x 16384 passes both side tests, yet
// its 2^28 pixels are four times kMaxPixels.
bool SizeAllowed(int w, int h) {
    return w >= 1 && h >= 1 && w <= Texture2D::kMaxSize && h <= Texture2D::kMaxSize &&
           int64_t(w) * h <= Texture2D::kMaxPixels;
}
}  // namespace

Texture2D::Texture2D(int width, int height, bool mipChain) : Texture(ClampSide(width), ClampSide(height)), mipChain_(mipChain) {
    // Two clamped sides can still be too much together, such as 16384 x 8192 = 2^27. The fallback
    // is 1 x 1, not empty, because WrapIndex needs a size of at least 1 for its modulo and clamp.
    if (int64_t(this->width()) * this->height() > kMaxPixels) {
        Debug::LogError("Texture2D: too many pixels, made 1 x 1");
        SetSize(1, 1);
    }
    pixels_.assign(size_t(this->width()) * this->height(), Color32(0, 0, 0, 0));
}

int Texture2D::WrapIndex(int i, int size) const {
    if (i >= 0 && i < size) return i;
    switch (wrapMode) {
        case TextureWrapMode::Clamp:
            return std::clamp(i, 0, size - 1);
        case TextureWrapMode::Mirror: {
            const int period = 2 * size;
            // With size 4 the period is 8: index 4 gives 3, 5 gives 2, and -1 becomes 7 and then
            // 0, so the edge texel appears twice in a row.
            int m = i % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default: {
            // The remainder keeps the sign of i: for size 4, -1 % 4 is -1, and adding 4 gives
            // texel 3.
            const int m = i % size;
            return m < 0 ? m + size : m;
        }
    }
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    return pixels_[size_t(WrapIndex(y, height())) * width() + WrapIndex(x, width())];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return;
    pixels_[size_t(y) * width() + x] = c;
}

void Texture2D::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32(c)); }

std::vector<Color> Texture2D::GetPixels() const { return {pixels_.begin(), pixels_.end()}; }

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    // Rows in the result are packed at the clipped width, so callers cannot index it by
    // blockWidth: x = -1 with blockWidth 3 yields two columns, 0 and 1.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + blockWidth, width()), y1 = std::min(y + blockHeight, height());
    std::vector<Color> out;
    if (x1 <= x0 || y1 <= y0) return out;
    out.reserve(size_t(x1 - x0) * (y1 - y0));
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) out.push_back(pixels_[size_t(row) * width() + col]);
    return out;
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels: " + std::to_string(colors.size()) + " colours for " +
                        std::to_string(pixels_.size()) + " pixels");
        return false;
    }
    std::transform(colors.begin(), colors.end(), pixels_.begin(), [](const Color& c) { return Color32(c); });
    return true;
}

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    // Everything is checked before the first write, so a refused block leaves the pixels as they
    // were. Unlike the matching GetPixels, nothing is clipped.
    if (blockWidth < 0 || blockHeight < 0 || colors.size() != size_t(blockWidth) * size_t(blockHeight) || x < 0 ||
        y < 0 || x + blockWidth > width() || y + blockHeight > height()) {
        Debug::LogError("Texture2D.SetPixels: block outside the texture or wrong colour count");
        return false;
    }
    for (int row = 0; row < blockHeight; ++row)
        for (int col = 0; col < blockWidth; ++col)
            pixels_[size_t(y + row) * width() + (x + col)] = Color32(colors[size_t(row) * blockWidth + col]);
    return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                        std::to_string(pixels_.size()) + " pixels");
        return false;
    }
    pixels_ = colors;
    return true;
}

void Texture2D::Apply(bool) { BumpVersion(); }

bool Texture2D::Reinitialize(int width, int height) {
    // Tested before anything changes, so a refused size keeps the old picture and version; the
    // constructor clamps instead.
    if (!SizeAllowed(width, height)) {
        Debug::LogError("Texture2D.Reinitialize: size out of range");
        return false;
    }
    SetSize(width, height);
    pixels_.assign(size_t(width) * height, Color32(0, 0, 0, 0));
    BumpVersion();
    return true;
}

void Texture2D::Fill(Color32 c) { std::fill(pixels_.begin(), pixels_.end(), c); }

std::vector<uint8_t> Texture2D::EncodeToPNG() const { return detail::EncodePng(width(), height(), pixels_.data()); }

bool Texture2D::LoadImage(std::span<const uint8_t> data, std::string* error) {
    detail::DecodedImage image;
    std::string why;
    // Decoding goes into a local picture, which is what keeps this texture intact on failure.
    if (!detail::DecodeImage(data, kMaxSize, kMaxPixels, image, why)) {
        if (error) *error = why;
        return false;
    }
    SetSize(image.width, image.height);
    // The decoder already delivers the bottom row first, so its buffer can be taken over without
    // reordering.
    pixels_ = std::move(image.pixels);
    BumpVersion();
    return true;
}

void Texture2D::ReadPixels(const RenderTexture& source, int srcX, int srcY, int blockWidth, int blockHeight, int destX,
                           int destY) {
    const Texture2D& src = source.colorBuffer();
    for (int row = 0; row < blockHeight; ++row) {
        const int sy = srcY + row, dy = destY + row;
        // Source and destination are tested per texel, so clipping never shifts the block: with
        // srcX = -1 and destX = 0, column 0 is skipped and column 1 copies source 0 to destination
        // 1.
        if (sy < 0 || sy >= src.height() || dy < 0 || dy >= height()) continue;
        for (int col = 0; col < blockWidth; ++col) {
            const int sx = srcX + col, dx = destX + col;
            if (sx < 0 || sx >= src.width() || dx < 0 || dx >= width()) continue;
            pixels_[size_t(dy) * width() + dx] = src.pixels_[size_t(sy) * src.width() + sx];
        }
    }
}
