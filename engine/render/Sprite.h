#pragma once
#include <memory>
#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

// A rectangle of a texture drawn as a flat picture (UI images, icons). Rect is in texture pixels
// (bottom-left origin); pivot() is in pixels from the rect's bottom-left corner.
class Sprite {
public:
    // pivot is normalised (0.5, 0.5 = centre). Null (logged) without a texture, with a rect that
    // is empty or leaves the texture, or with pixelsPerUnit <= 0.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Extent in local units, the pivot at the origin.
    Bounds bounds() const;
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    Sprite() = default;

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
    std::string name_;
};
