#pragma once
#include "engine/math/Vector3.h"

// One finger on the map's drag panel, from its down to its up.
struct UIPointerEventRecord {
    bool Pressed = true;  // the finger counts for camera dragging
    Vector3 Position;     // last screen position, z = 0
    int PointerId = 0;
};
