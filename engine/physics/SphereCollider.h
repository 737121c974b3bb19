#pragma once
#include "engine/physics/Collider.h"

/// A sphere of `radius` centred on `center`; under non-uniform scale the largest axis scale applies.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    detail::MassElement MassModel(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};
