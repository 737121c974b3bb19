#pragma once
#include <vector>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

/// How a projection writer sees the world: a page position (x, y) and depth (z) for each world point, the
/// eye that decides which faces look away, and the planes segments are clipped against (each a ray: a point
/// on the plane and the unit normal towards the kept side).
class ProjectionView {
public:
    virtual ~ProjectionView() = default;
    virtual Vector3 Project(const Vector3& world) const = 0;
    virtual Vector3 Eye() const = 0;
    virtual const std::vector<Ray>& ClipPlanes() const = 0;
    virtual float Width() const = 0;
    virtual float Height() const = 0;
};
