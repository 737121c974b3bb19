/*
 * Reports each collider's lifetime and setting changes to the single physics world, and answers
 * bounds and ray queries from the state that world fills in. Enabling adds the collider;
 * disabling, destroying and destruction all ask for its removal. Setters store the value and then
 * notify the world.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorld.h"

namespace {
std::uint32_t gNextSerial = 0;
}

Collider::Collider() : serial_(++gNextSerial) { detail::PhysicsWorld::Get().NoteSerial(this); }

// Takes over the settings only. Registration, body and shape start at their defaults, and the copy
// draws its own serial, so pairs keyed by serial never mix it up with its source.
Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), material_(other.material_), serial_(++gNextSerial) {
    detail::PhysicsWorld::Get().NoteSerial(this);
}

Collider::~Collider() {
    auto& world = detail::PhysicsWorld::Get();
    world.RemoveCollider(this);
    world.ForgetSerial(this);
}

void Collider::OnEnable() { detail::PhysicsWorld::Get().AddCollider(this); }
void Collider::OnDisable() { detail::PhysicsWorld::Get().RemoveCollider(this); }
void Collider::OnDestroy() { detail::PhysicsWorld::Get().RemoveCollider(this); }

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    detail::PhysicsWorld::Get().ColliderFilterChanged(this);
}

void Collider::SetMaterial(const PhysicMaterial& material) {
    material_ = material;
    detail::PhysicsWorld::Get().ColliderFilterChanged(this);
}

void Collider::ShapeChanged() { detail::PhysicsWorld::Get().ColliderShapeChanged(this); }

Rigidbody* Collider::attachedRigidbody() const {
    // While an attach is pending, body_ may still name the previous body, so the lookup is
    // finished first.
    if (registered_ && pendingIndex_ >= 0) detail::PhysicsWorld::Get().ResolveNow(const_cast<Collider*>(this));
    return body_;
}

Bounds Collider::bounds() const {
    btVector3 lo, hi;
    if (object_) {
        object_->getCollisionShape()->getAabb(object_->getWorldTransform(), lo, hi);
    } else if (body_ && childIndex_ >= 0 && shape_ && body_->body_) {
        // Bullet places a body at its centre of mass along its principal axes; the inverse leads
        // back to the body's origin, where child poses are kept. Unrotated, with com_ (0,1,0) and
        // the body at (0,5,0), the origin is (0,4,0), and a child at (1,0,0) lands at (1,4,0).
        const btTransform origin =
            body_->body_->getWorldTransform() * detail::ToBt(body_->com_, body_->principal_).inverse();
        shape_->getAabb(origin * detail::ToBt(relativePosition_, relativeRotation_), lo, hi);
    } else {
        return Bounds();
    }
    Bounds b;
    b.SetMinMax(detail::FromBt(lo), detail::FromBt(hi));
    return b;
}

Collider::ExactHit Collider::ExactRaycast(const Vector3& from, const Vector3& to, float& t, Vector3& normal) const {
    const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
    Vector3 local;
    // t needs no conversion back: an affine map keeps ratios along a segment.
    const ExactHit r = RaycastLocal(toLocal.MultiplyPoint3x4(from), toLocal.MultiplyPoint3x4(to), t, local);
    // Back through the inverse transpose, so normals of scaled shapes stay perpendicular to their faces.
    if (r == ExactHit::Hit) normal = toLocal.transpose().MultiplyVector(local).normalized();
    return r;
}
