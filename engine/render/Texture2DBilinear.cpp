#include <algorithm>
#include <cmath>

#include "engine/render/Texture2D.h"

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // Texel centres sit at half steps, so a sample on a corner mixes the four texels around it.
    // Far-off coordinates are folded first: clamped into the edge, or by a whole period of the
    // repeat and mirror rules (2 * size is a period of both), so the integers below stay small.
    const auto fold = [this](float f, int size) {
        if (wrapMode == TextureWrapMode::Clamp) return std::clamp(f, -1.0f, float(size));
        return std::fmod(f, 2.0f * float(size));
    };
    const float x = fold(u * float(width()) - 0.5f, width());
    const float y = fold(v * float(height()) - 0.5f, height());
    const float fx0 = std::floor(x);
    const float fy0 = std::floor(y);
    const float tx = x - fx0;
    const float ty = y - fy0;
    const int x0 = int(fx0);
    const int y0 = int(fy0);
    const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    const auto mix = [](const Color& a, const Color& b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    };
    return mix(mix(c00, c10, tx), mix(c01, c11, tx), ty);
}
