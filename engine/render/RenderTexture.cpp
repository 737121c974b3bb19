#include "engine/render/RenderTexture.h"

RenderTexture::RenderTexture(int width, int height, int depth)
    : Texture(width, height), depth_(depth), color_(width, height, false) {
    // The colour buffer applies the size limits; keep our size in step with it.
    SetSize(color_.width(), color_.height());
}
