#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

/// Separating-axis test of a triangle against a closed axis-aligned box: the three box axes, the triangle's
/// plane and the nine cross products of the box axes with the triangle's edges. No tolerance: shapes that only
/// touch (a face, an edge, one point) overlap. All arithmetic is single precision except the box projection's
/// sums, which are double.
class TriangleBoxIntersection {
public:
    static bool Overlaps(const Vector3& bmin, const Vector3& bmax, const Vector3& p, const Vector3& q,
                         const Vector3& r);
    /// (smallest, largest) of the three values.
    static Vector2 Interval(float a, float b, float c);
    /// Range of dot(n, x) over the box.
    static Vector2 ProjectBox(const Vector3& bmin, const Vector3& bmax, const Vector3& n);
    /// -1 separated, 0 touching at an end point, +1 overlapping; the components of each interval may come in
    /// either order.
    static int CompareIntervals(const Vector2& i, const Vector2& j);
};
