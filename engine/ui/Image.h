#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

class Sprite;
class Texture;

// A picture (a sprite, or a whole texture) tinted by color(), or a plain coloured box when it
// has neither. A Filled image shows fillAmount of itself (progress bars, dials).
class Image final : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    // Used when there is no sprite.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    // Clamped to 0..1; only a Filled image draws by it.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top,
    // unless reversed.
    bool fillReversed() const { return fillReversed_; }
    void SetFillReversed(bool reversed) { fillReversed_ = reversed; }

    // The fraction drawn: fillAmount for Filled images, else 1.
    float visibleFraction() const { return type_ == Type::Filled ? fillAmount_ : 1.0f; }

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Texture> texture_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    float fillAmount_ = 1.0f;
    bool fillReversed_ = false;
};
