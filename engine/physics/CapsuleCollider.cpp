/*
 * Builds an upright or lying capsule shape and its mass element from local radius, height and
 * axis. Both go through Scaled, so collision and mass agree on the scaled size, and each setter
 * reports its change through ShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/MassProperties.h"

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // direction_ indexes the scale vector, so it must stay within 0..2; 5 becomes 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

namespace {
// Radius follows the larger scale across the axis, height the scale along it.
void Scaled(const Vector3& scale, int dir, float radius, float height, float& r, float& h) {
    const float a = std::abs(scale[(dir + 1) % 3]), b = std::abs(scale[(dir + 2) % 3]);
    r = std::max(std::abs(radius) * std::max(a, b), 1e-4f);
    // The height cannot fall below the two caps. Radius 0.5 and height 2 along Y under scale (2,
    // 1, 1) give r = 1 and h = 2, so the segment is 0 and the capsule is a sphere.
    h = std::max(std::abs(height) * std::abs(scale[dir]), 2.0f * r);
}
}  // namespace

std::shared_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    float r, h;
    Scaled(scale, direction_, radius_, height_, r, h);
    const float segment = h - 2.0f * r;  // Bullet's height is between the cap centres
    switch (direction_) {
        case 0: return std::make_shared<btCapsuleShapeX>(r, segment);
        case 2: return std::make_shared<btCapsuleShapeZ>(r, segment);
        default: return std::make_shared<btCapsuleShape>(r, segment);
    }
}

detail::MassElement CapsuleCollider::MassModel(const Vector3& scale) const {
    float r, h;
    Scaled(scale, direction_, radius_, height_, r, h);
    return detail::CapsuleElement(Vector3::zero, Quaternion::identity, r, h, direction_);
}
