/*
 * Tests a ray against the box by narrowing one distance interval axis by axis; an empty interval
 * is a miss.
 */
#include "engine/math/Bounds.h"

#include <cmath>

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    float tMin = 0.0f, tMax = Mathf::Infinity;
    const Vector3 lo = min(), hi = max();
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i], d = ray.direction[i];
        // Nearly parallel to these two faces: only an origin between them can hit.
        if (std::fabs(d) < 1e-12f) {
            if (o < lo[i] || o > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o) / d, t2 = (hi[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tMin = Mathf::Max(tMin, t1);
        tMax = Mathf::Min(tMax, t2);
        if (tMin > tMax) return false;
    }
    distance = tMin;
    return true;
}
