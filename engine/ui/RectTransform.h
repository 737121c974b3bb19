#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

class Canvas;

// A widget's placement inside its parent's rectangle. Anchors are fractions of the parent rect
// (min = max: a fixed-size box at a point; apart: the box stretches with the parent).
// anchoredPosition is the pivot's offset from the anchor point, sizeDelta the size beyond the
// anchor box, both in canvas units (times the canvas's scaleFactor on screen).
// Screen rectangles are pixels, origin bottom-left, y up.
class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vector2 anchorMin = {0.5f, 0.5f};
    Vector2 anchorMax = {0.5f, 0.5f};
    Vector2 pivot = {0.5f, 0.5f};
    Vector2 anchoredPosition = {0.0f, 0.0f};
    Vector2 sizeDelta = {100.0f, 100.0f};

    // Fills the parent (anchors 0..1, no offsets).
    void Stretch();
    // Anchors, pivot and position at one corner or edge point, keeping the size.
    void SetAnchorsAndPivot(const Vector2& point);
    // Sets the size along an axis keeping the anchors (sizeDelta becomes size - anchor box).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Size and lower-left corner relative to the pivot, in canvas units.
    Rect rect() const;
    // Where the widget is on screen, in pixels.
    Rect screenRect() const;
    // The parent's RectTransform, or nullptr at a canvas root or without one.
    RectTransform* parentRect() const;
    Canvas* canvas() const;
    // The canvas's scale (pixels per canvas unit); 1 outside a canvas.
    float scale() const;

private:
    Rect ParentScreenRect() const;
};
