#pragma once

#include "engine/math/Vector3.h"

class VectorUtil {
public:
    // Closer than 0.01: how the placement preview compares face normals with axes.
    static bool NearlyEqual(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 0.01f; }
};
