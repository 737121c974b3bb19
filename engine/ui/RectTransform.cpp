/*
 * Works out rectangles by climbing the hierarchy: screenRect needs the parent's screenRect, until
 * a root canvas or a parent without a RectTransform ends the climb at the full screen. Nothing is
 * cached, so a change to an ancestor shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

void RectTransform::Stretch() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

void RectTransform::SetAnchorsAndPivot(const Vector2& point) {
    anchorMin = point;
    anchorMax = point;
    pivot = point;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentScreenRect();
    const float s = scale();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    // The parent rect is in pixels and sizeDelta in canvas units, hence the division. With a
    // parent of 400, anchors at 0.25 and 0.75 and a size of 250, sizeDelta becomes 250 - 200 = 50.
    const float parentSize = (i == 0 ? parent.width : parent.height) / s;
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

RectTransform* RectTransform::parentRect() const {
    if (auto* c = GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) return nullptr;
    const Transform* parent = transform()->parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return GetComponentInParent<Canvas>(true); }

float RectTransform::scale() const {
    Canvas* c = canvas();
    // The root's factor counts; one set on a nested canvas has no effect here.
    return c ? c->rootCanvas()->scaleFactor() : 1.0f;
}

Rect RectTransform::ParentScreenRect() const {
    if (const RectTransform* parent = parentRect()) return parent->screenRect();
    return Canvas::screenRect();
}

Rect RectTransform::screenRect() const {
    // A root canvas covers the screen whatever its own values say.
    if (auto* c = GetComponent<Canvas>(); c != nullptr && c->isRootCanvas()) return Canvas::screenRect();
    const Rect p = ParentScreenRect();
    const float s = scale();
    const float ax0 = p.x + anchorMin.x * p.width, ax1 = p.x + anchorMax.x * p.width;
    const float ay0 = p.y + anchorMin.y * p.height, ay1 = p.y + anchorMax.y * p.height;
    const float w = (ax1 - ax0) + sizeDelta.x * s;
    const float h = (ay1 - ay0) + sizeDelta.y * s;
    // Parent at 0 and 800 wide, anchors and pivot 0.5, position 10, sizeDelta 100, scale 2: w is
    // 200, the pivot lands at 420 and the left edge at 320.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x * s;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y * s;
    return Rect(px - pivot.x * w, py - pivot.y * h, w, h);
}

Rect RectTransform::rect() const {
    const Rect r = screenRect();
    const float s = scale();
    const float w = r.width / s, h = r.height / s;
    return Rect(-pivot.x * w, -pivot.y * h, w, h);
}
