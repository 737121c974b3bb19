#pragma once
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

// A picture a camera renders into. Headless it is just its colour buffer (an RGBA8 Texture2D,
// bottom-left origin) which the desktop renderer fills after drawing and the headless camera fills
// with its clear colour. depth is the depth-buffer precision in bits (0, 16 or 24); it only tells
// the desktop renderer what to allocate.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);

    int depth() const { return depth_; }
    Texture2D& colorBuffer() { return color_; }
    const Texture2D& colorBuffer() const { return color_; }
    // Call after writing the colour buffer so users of the picture see the new content.
    void MarkUpdated() { BumpVersion(); }

private:
    int depth_;
    Texture2D color_;
};
