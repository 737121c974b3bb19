/*
 * Sizes a sphere for collision and for mass from one radius times the largest absolute axis scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/MassProperties.h"

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

namespace {
float MaxScale(const Vector3& s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }
}  // namespace

std::shared_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    // Radius 0.5 under scale (1, -3, 2) gives 1.5; the floor keeps the shape's radius positive
    // when radius or scale is zero.
    return std::make_shared<btSphereShape>(std::max(std::abs(radius_) * MaxScale(scale), 1e-4f));
}

detail::MassElement SphereCollider::MassModel(const Vector3& scale) const {
    return detail::SphereElement(Vector3::zero, std::abs(radius_) * MaxScale(scale));
}
