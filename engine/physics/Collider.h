#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/detail/ObjectInfo.h"
#include "engine/scene/Behaviour.h"

class Rigidbody;
class btCollisionShape;
class btCollisionObject;
namespace detail {
class PhysicsWorld;
struct MassElement;
}

/// Base of every collider. A live collider (enabled, on an active object) belongs to the nearest
/// Rigidbody on its object or above it (its `attachedRigidbody`) and is one child of that body's
/// compound shape; without a body above it is static. Triggers take no part in the body's mass
/// and raise trigger hooks instead of collision hooks. Shape sizes are in the object's local space
/// and follow its world scale.
class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& material);
    /// The body this collider moves with, or nullptr when static.
    Rigidbody* attachedRigidbody() const;
    /// World-space bounds of the collider as the physics world last placed it (empty when not live).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    enum class ExactHit { NoExactTest, Miss, Hit };
    /// Exact hit of the world segment from -> to with this collider's own geometry: t in [0, 1] along
    /// the segment and the world normal. Queries use it to correct Bullet's iterative convex casts, which
    /// stop up to a margin off the face, tilt normals near edges and can report grazing misses as hits.
    ExactHit ExactRaycast(const Vector3& from, const Vector3& to, float& t, Vector3& normal) const;

    /// Internal: stable number used for contact pairs and ignore lists (never reused).
    std::uint32_t serial() const { return serial_; }

protected:
    Collider();
    Collider(const Collider& other);

    /// Called by setters of derived shapes: the shape is rebuilt at the next physics sync.
    void ShapeChanged();

    /// The shape at the given world scale, centred on shapeCenter().
    virtual std::shared_ptr<btCollisionShape> BuildShape(const Vector3& scale) const = 0;
    /// Mass model of the shape at `scale` about its own centre (position and rotation left zero).
    virtual detail::MassElement MassModel(const Vector3& scale) const = 0;
    /// Centre of the shape in the object's local space (scaled by the object's scale).
    virtual Vector3 shapeCenter() const { return Vector3::zero; }
    /// Static triangle meshes cannot move with a body.
    virtual bool canBeDynamic() const { return true; }
    virtual bool isController() const { return false; }
    /// The exact test in the object's local space (scale included): segment a -> b. A segment that
    /// starts inside the shape misses it, as queries never hit a collider from within.
    virtual ExactHit RaycastLocal(const Vector3& /*a*/, const Vector3& /*b*/, float& /*t*/, Vector3& /*normal*/) const {
        return ExactHit::NoExactTest;
    }

private:
    friend class detail::PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    bool isTrigger_ = false;
    PhysicMaterial material_;

    // Runtime state owned by the physics world.
    std::uint32_t serial_ = 0;
    bool registered_ = false;
    bool attachDirty_ = false;       // body must be looked up again
    bool shapeDirty_ = true;         // shape must be rebuilt
    int listIndex_ = -1;             // in the world's collider list
    int pendingIndex_ = -1;          // in the world's attach-pending list
    int unattachedIndex_ = -1;       // in the world's list of colliders without a body
    Rigidbody* body_ = nullptr;      // attached body (nullptr = static)
    int childIndex_ = -1;            // in the body's compound, -1 when standalone
    int bodyListIndex_ = -1;         // in body_->colliders_
    int cachedLayer_ = 0;
    std::uint64_t syncStamp_ = 0;    // highest transform stamp seen on the chain to the body
    Vector3 shapeScale_{1, 1, 1};
    Vector3 relativePosition_;       // pose in the body origin's frame (unscaled)
    Quaternion relativeRotation_;
    std::shared_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static colliders, triggers and controllers
    detail::ObjectInfo info_;
    bool inWorld_ = false;
    bool loggedStaticMesh_ = false;
    int ignoreCount_ = 0;            // IgnoreCollision pairs this collider is in
    std::uint16_t receivers_ = 0;    // contact hooks on this object and its body's object
};
