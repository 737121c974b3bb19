/*
 * Looks for an axis on which the projections of box and triangle are disjoint, and reports an
 * overlap when none of the candidates separates them. Overlaps tries the cheap box axes first,
 * then the triangle's plane, then the edge cross products, and returns at the first gap. Interval
 * projects the triangle, ProjectBox the box, and CompareIntervals judges the pair.
 */
#include "core/util/TriangleBoxIntersection.h"

#include <algorithm>

namespace {

// Written out so the operation order (and so the rounding) is fixed here, not by the math library.
Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

Vector2 TriangleBoxIntersection::Interval(float a, float b, float c) {
    return {std::min({a, b, c}), std::max({a, b, c})};
}

Vector2 TriangleBoxIntersection::ProjectBox(const Vector3& bmin, const Vector3& bmax, const Vector3& n) {
    double lo = 0.0, hi = 0.0;
    for (int i = 0; i < 3; ++i) {
        const float ni = n[i];
        // The sign of each component selects the box corner that gives the extreme. For the box
        // 0..1 on each axis and n = (1, -2, 0), lo is -2 and hi is 1.
        if (ni > 0.0f) {
            lo += static_cast<double>(ni * bmin[i]);
            hi += static_cast<double>(ni * bmax[i]);
        } else if (ni < 0.0f) {
            lo += static_cast<double>(ni * bmax[i]);
            hi += static_cast<double>(ni * bmin[i]);
        }
    }
    return {static_cast<float>(lo), static_cast<float>(hi)};
}

int TriangleBoxIntersection::CompareIntervals(const Vector2& i, const Vector2& j) {
    const float i0 = std::min(i.x, i.y), i1 = std::max(i.x, i.y);
    const float j0 = std::min(j.x, j.y), j1 = std::max(j.x, j.y);
    // Touching gets its own result, 0, and Overlaps rejects only negative ones: [0, 1] against [1,
    // 2] gives 0 and counts as contact.
    if (i0 > j1) return -1;
    if (i0 == j1) return 0;
    if (i1 < j0) return -1;
    if (i1 == j0) return 0;
    return 1;
}

bool TriangleBoxIntersection::Overlaps(const Vector3& bmin, const Vector3& bmax, const Vector3& p, const Vector3& q,
                                       const Vector3& r) {
    for (int i = 0; i < 3; ++i) {
        if (CompareIntervals({bmin[i], bmax[i]}, Interval(p[i], q[i], r[i])) < 0) return false;
    }

    // All three corners have the same dot product with the normal, so one value stands for the
    // triangle. A degenerate triangle has a zero normal, passes this test as 0 within [0, 0], and
    // is left to the other axes.
    const Vector3 n = Cross(q - p, r - p);
    const float d = Dot(p, n);
    const Vector2 plane = ProjectBox(bmin, bmax, n);
    if (d < plane.x || d > plane.y) return false;

    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Vector3 edges[3] = {q - p, r - q, p - r};
    for (const Vector3& u : axes) {
        for (const Vector3& edge : edges) {
            // An edge parallel to the box axis gives a zero vector. Both projections are then [0,
            // 0], which counts as touching and cannot separate.
            const Vector3 e = Cross(edge, u);
            const Vector2 tri = Interval(Dot(e, p), Dot(e, q), Dot(e, r));
            if (CompareIntervals(tri, ProjectBox(bmin, bmax, e)) < 0) return false;
        }
    }
    return true;
}
