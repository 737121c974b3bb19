#pragma once
#include "engine/physics/Collider.h"

/// A capsule of total `height` (caps included) and `radius` along local axis `direction`
/// (0 = X, 1 = Y, 2 = Z), centred on `center`.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    detail::MassElement MassModel(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};
