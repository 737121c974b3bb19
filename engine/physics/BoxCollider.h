/*
 * Keeps a box's centre and full size apart from its scale. The shape and mass element are built
 * around the origin, while shapeCenter hands out the offset, so all of them must keep describing
 * the same box.
 */
#pragma once
#include "engine/physics/Collider.h"

/// A box of `size` (full extents, local space) centred on `center`.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    detail::MassElement MassModel(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }
    ExactHit RaycastLocal(const Vector3& a, const Vector3& b, float& t, Vector3& normal) const override;

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};
