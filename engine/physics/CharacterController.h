#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionFlags.h"

/// An upright capsule moved only by Move, on convex sweeps: it slides along what it meets, climbs
/// steps up to `stepOffset`, walks up slopes up to `slopeLimit` degrees and no steeper, and keeps
/// `skinWidth` away from surfaces. It is a kinematic obstacle to bodies and enters triggers (their
/// hooks run after the physics step). `height`, `radius`, `center` are local and may change at
/// any time.
class CharacterController final : public Collider {
public:
    CharacterController() = default;
    CharacterController(const CharacterController& other);

    /// Moves by `motion` (world, metres) and returns the sides that touched something.
    CollisionFlags Move(const Vector3& motion);

    bool isGrounded() const { return Any(collisionFlags_ & CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return collisionFlags_; }
    /// Displacement of the last Move divided by the time since the Move before it (the frame or
    /// fixed step), m/s.
    Vector3 velocity() const { return velocity_; }

    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float metres) { stepOffset_ = metres < 0 ? 0 : metres; }
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = degrees < 0 ? 0 : (degrees > 180 ? 180 : degrees); }
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float metres) { skinWidth_ = metres < 0.0001f ? 0.0001f : metres; }
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float metres) { minMoveDistance_ = metres < 0 ? 0 : metres; }

protected:
    std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    detail::MassElement MassModel(const Vector3& scale) const override;
    Vector3 shapeCenter() const override { return center_; }
    bool isController() const override { return true; }

private:
    // Radius and height under the world scale (one look at the scale for both).
    void ScaledSize(float& radius, float& height) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.001f;
    CollisionFlags collisionFlags_ = CollisionFlags::None;
    Vector3 velocity_;
};
