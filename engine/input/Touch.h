#pragma once
#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

// One finger this frame. Positions in screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since last frame; zero in the Began frame
    TouchPhase phase = TouchPhase::Began;
};
