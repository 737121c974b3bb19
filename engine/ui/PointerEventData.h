#pragma once
#include "engine/math/Vector2.h"

// What a UI event tells its object: the base form (selection events) and the pointer form.
struct BaseEventData {
    virtual ~BaseEventData() = default;
};

// Positions are screen pixels, origin bottom-left; pointer -1 is the mouse, others are fingers.
struct PointerEventData : BaseEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 delta;        // since the pointer's previous event
    Vector2 scrollDelta;  // wheel notches, y > 0 away from the user
};
