/*
 * Validates a texture rectangle and turns it into a sprite, converting the pivot to pixels once so
 * that bounds() can work from pixel values alone.
 */
#include "engine/render/Sprite.h"

#include "engine/platform/Debug.h"

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite.Create: no texture");
        return nullptr;
    }
    // A rect may touch the texture's far edges: xMax() equal to the width passes.
    if (rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.xMax() > float(texture->width()) || rect.yMax() > float(texture->height())) {
        Debug::LogError("Sprite.Create: rect outside the texture");
        return nullptr;
    }
    // Written as a negation so that NaN is rejected too.
    if (!(pixelsPerUnit > 0.0f)) {
        Debug::LogError("Sprite.Create: pixelsPerUnit must be positive");
        return nullptr;
    }
    std::shared_ptr<Sprite> s(new Sprite());
    s->texture_ = std::move(texture);
    s->rect_ = rect;
    // For a 64 x 32 rect, pivot (0.5, 0) is stored as (32, 0).
    s->pivot_ = Vector2(pivot.x * rect.width, pivot.y * rect.height);
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->name_ = s->texture_->name();
    return s;
}

Bounds Sprite::bounds() const {
    const Vector2 size = rect_.size() / pixelsPerUnit_;
    // A 100 x 50 rect with its pivot at the bottom-left and 100 pixels per unit gets centre (0.5,
    // 0.25) and size (1, 0.5).
    const Vector2 centre = (rect_.size() * 0.5f - pivot_) / pixelsPerUnit_;
    return Bounds(Vector3(centre.x, centre.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}
