/*
 * Slides the content under the viewport by changing its anchoredPosition. The wheel and the
 * per-frame velocity go through ScrollBy, which clamps to the range, while the normalized setters
 * work out the move to an absolute place; both routes end in MoveContent, which shifts the content
 * and raises onValueChanged. Distances are measured between screen rectangles, in pixels.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"

Rect ScrollRect::viewportScreenRect() const {
    if (const RectTransform* v = viewport.get()) return v->screenRect();
    if (const auto* own = GetComponent<RectTransform>()) return own->screenRect();
    return Rect();
}

Vector2 ScrollRect::ScrollRange() const {
    const RectTransform* c = content.get();
    if (c == nullptr) return Vector2::zero;
    const Rect cr = c->screenRect(), vr = viewportScreenRect();
    return {Mathf::Max(0.0f, cr.width - vr.width), Mathf::Max(0.0f, cr.height - vr.height)};
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    if (c == nullptr) return Vector2::zero;
    const Rect cr = c->screenRect(), vr = viewportScreenRect();
    const Vector2 range = ScrollRange();
    // Content that fits shows everything: it counts as at the start (left, top).
    const float x = range.x > 0.0f ? Mathf::Clamp01((vr.xMin() - cr.xMin()) / range.x) : 0.0f;
    // Measured between the top edges: with a range of 200 and the content's top 50 above the
    // view's, y is 1 - 50/200 = 0.75.
    const float y = range.y > 0.0f ? Mathf::Clamp01(1.0f - (cr.yMax() - vr.yMax()) / range.y) : 1.0f;
    return {x, y};
}

void ScrollRect::MoveContent(const Vector2& pixels) {
    RectTransform* c = content.get();
    if (c == nullptr || (pixels.x == 0.0f && pixels.y == 0.0f)) return;
    const Vector2 before = normalizedPosition();
    const float s = c->scale();
    // The move is in screen pixels and anchoredPosition is in scaled units: 30 pixels at scale 2
    // add 15.
    c->anchoredPosition += pixels / s;
    const Vector2 after = normalizedPosition();
    // Compares clamped positions, so shifting content that fits raises no event.
    if (after != before) onValueChanged.Invoke(after);
}

// Ignores the horizontal and vertical switches, which limit only ScrollBy. With a range of 200, y
// = 0.25 puts the content's top 150 above the view's.
void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    const RectTransform* c = content.get();
    if (c == nullptr) return;
    const Rect cr = c->screenRect(), vr = viewportScreenRect();
    const Vector2 range = ScrollRange();
    // Content that fits (range 0) is put at the start: left and top edges on the view's.
    const Vector2 move((vr.xMin() - Mathf::Clamp01(position.x) * range.x) - cr.xMin(),
                       (vr.yMax() + (1.0f - Mathf::Clamp01(position.y)) * range.y) - cr.yMax());
    MoveContent(move);
}

// The other axis is read back clamped and applied again, so content lying outside its range there
// is pulled in too.
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

void ScrollRect::ScrollBy(const Vector2& pixels) {
    const RectTransform* c = content.get();
    if (c == nullptr) return;
    const Rect cr = c->screenRect(), vr = viewportScreenRect();
    const Vector2 range = ScrollRange();
    Vector2 move = Vector2::zero;
    if (horizontal && range.x > 0.0f) {
        // Content's left edge stays between the viewport's left and left - range.
        const float x = Mathf::Clamp(cr.xMin() + pixels.x, vr.xMin() - range.x, vr.xMin());
        move.x = x - cr.xMin();
    }
    if (vertical && range.y > 0.0f) {
        // Near the end of the range the move is cut short: with the top 190 above the view's and a
        // range of 200, a push of 30 moves 10.
        const float top = Mathf::Clamp(cr.yMax() + pixels.y, vr.yMax(), vr.yMax() + range.y);
        move.y = top - cr.yMax();
    }
    MoveContent(move);
}

void ScrollRect::ScrollWheel(const Vector2& notches) {
    // Wheel up shows what is above: the content moves down.
    ScrollBy({notches.x * scrollSensitivity, -notches.y * scrollSensitivity});
}

void ScrollRect::LateUpdate() {
    if (velocity.x == 0.0f && velocity.y == 0.0f) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f) return;
    const RectTransform* c = content.get();
    if (c == nullptr) {
        velocity = Vector2::zero;
        return;
    }
    const Rect before = c->screenRect();
    ScrollBy(velocity * dt);
    const Rect after = c->screenRect();
    // An edge stops the axis that ran into it.
    if (!horizontal || after.xMin() == before.xMin()) velocity.x = 0.0f;
    if (!vertical || after.yMax() == before.yMax()) velocity.y = 0.0f;
    // Without inertia a velocity lasts one moving frame, so continued motion needs it set again
    // each frame.
    if (!inertia) {
        velocity = Vector2::zero;
        return;
    }
    // Raising the rate to dt makes the decay independent of frame rate: at 0.135, two half-second
    // frames each keep about 0.367, together 0.135.
    velocity = velocity * Mathf::Pow(decelerationRate, dt);
    // The decay alone only approaches zero, so speeds under 1 pixel per second are cut to a stop.
    if (velocity.magnitude() < 1.0f) velocity = Vector2::zero;
}
