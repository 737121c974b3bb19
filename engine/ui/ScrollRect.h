#pragma once
#include "engine/math/Vector2.h"
#include "engine/render/Rect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiEvent.h"

class RectTransform;

// Scrolls `content` inside `viewport` (its own rectangle when no viewport is set), which also
// clips what is drawn and clicked. normalizedPosition: x 0 = left edge shown, 1 = right edge;
// y 0 = bottom shown, 1 = top shown. Scrolling never leaves the content's range.
class ScrollRect final : public Behaviour {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 30.0f;  // pixels per wheel notch

    // The content's own motion in pixels per second (y > 0 moves it up, showing what is below),
    // slowed by decelerationRate each second when inertia is on, stopped at the range's edges.
    Vector2 velocity = Vector2::zero;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed kept after one second

    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    // Moves the content by `pixels` (a drag: content follows the pointer), within its range.
    void ScrollBy(const Vector2& pixels);
    // Mouse wheel: y > 0 moves toward the top.
    void ScrollWheel(const Vector2& notches);

    // The area that shows content, in screen pixels.
    Rect viewportScreenRect() const;

    // Moves the content by the velocity for one frame (unscaled time: menus scroll while paused).
    void LateUpdate() override;

private:
    // Range that the content can move, in pixels, per axis (0 when it fits).
    Vector2 ScrollRange() const;
    void MoveContent(const Vector2& pixels);
};
