/*
 * Moves an upright capsule through the Bullet world by sweeping it instead of simulating it. Move
 * first pushes the capsule out of overlaps, then sweeps up, across and down, and repeats the walk
 * without the step lift if that landed somewhere it may not climb. The sweeps share one fixed
 * array of hits, which is handed to the object's components only after position, flags and
 * velocity are stored. The flags also carry over to the next Move, where being grounded permits a
 * step.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/MassProperties.h"
#include "engine/physics/detail/ObjectInfo.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using detail::FromBt;
using detail::ObjectInfo;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

// Also sizes the hit array in Move, since each slide records at most one hit.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

// The nearest accepted hit of one sweep. The fraction is of the whole swept length, skin included,
// so callers must take the skin off themselves.
struct SweepResult {
    bool hit = false;
    float fraction = 1;
    Vector3 point;
    Vector3 normal;
    Collider* collider = nullptr;
};

// Solid colliders this controller may touch: not itself, no triggers, by the layer matrix.
struct ControllerSweep final : btCollisionWorld::ConvexResultCallback {
    ControllerSweep(const PhysicsWorld& w, const Collider* self, const btCollisionObject* own, const Vector3& dir)
        : world(w), self(self), own(own), dir(dir) {}

    // A coarse filter per object: one matching layer bit is enough to pass. addSingleResult then
    // checks the exact collider that was hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == own) return false;
        const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
        if (!info || info->trigger || info->noContacts) return false;
        return (info->layerBits & world.LayerRow(self->gameObject()->layer())) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_hitCollisionObject;
        const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
        // For a compound shape Bullet reports part -1 and puts the child index in m_triangleIndex.
        // With other parts that field is a mesh triangle and must not be used to pick a collider.
        int child = -1;
        if (info && info->isBody && r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1)
            child = r.m_localShapeInfo->m_triangleIndex;
        Collider* c = PhysicsWorld::ColliderOf(obj, child);
        // Returning the unchanged fraction ignores this hit and lets the sweep go on looking at
        // the same range.
        if (!c || c->isTrigger() || !world.CollidersCollide(self, c)) return m_closestHitFraction;
        const Vector3 n = FromBt(normalInWorldSpace ? r.m_hitNormalLocal
                                                    : obj->getWorldTransform().getBasis() * r.m_hitNormalLocal)
                              .normalized();
        // Surfaces we are leaving or only grazing do not stop us.
        if (Vector3::Dot(n, dir) > -0.01f) return m_closestHitFraction;
        // Shortening the closest fraction makes Bullet drop farther hits, so the result ends up as
        // the nearest accepted one.
        m_closestHitFraction = r.m_hitFraction;
        result.hit = true;
        result.fraction = float(r.m_hitFraction);
        result.point = FromBt(r.m_hitPointLocal);
        result.normal = n;
        result.collider = c;
        return r.m_hitFraction;
    }

    const PhysicsWorld& world;
    const Collider* self;
    const btCollisionObject* own;
    Vector3 dir;
    SweepResult result;
};

// Keeps the deepest overlap found by a contact test. Distances are negative when shapes overlap,
// and depth starts at 0, so contacts that are merely near leave it untouched.
struct Penetration final : btCollisionWorld::ContactResultCallback {
    Penetration(const PhysicsWorld& w, const Collider* self, const btCollisionObject* own)
        : world(w), self(self), own(own) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (obj == own) return false;
        const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
        return info && !info->trigger && !info->noContacts;
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet may pass our object as either side of the pair, which decides both the other
        // collider's index and the sign of the normal.
        const bool ownIs0 = w0->getCollisionObject() == own;
        const Collider* c =
            PhysicsWorld::ColliderOf(ownIs0 ? w1->getCollisionObject() : w0->getCollisionObject(), ownIs0 ? index1 : index0);
        if (!c || c->isTrigger() || !world.CollidersCollide(self, c)) return 0;
        const float d = float(cp.getDistance());
        if (d < depth) {
            depth = d;
            // The normal on B points towards A: away from the other shape when we are A.
            normal = FromBt(ownIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        }
        return 0;
    }

    const PhysicsWorld& world;
    const Collider* self;
    const btCollisionObject* own;
    float depth = 0;
    Vector3 normal;
};

}  // namespace

// Copies the settings but not the flags or velocity: a copy starts ungrounded and at rest until
// its own Move.
CharacterController::CharacterController(const CharacterController& other)
    : Collider(other),
      center_(other.center_),
      radius_(other.radius_),
      height_(other.height_),
      stepOffset_(other.stepOffset_),
      slopeLimit_(other.slopeLimit_),
      skinWidth_(other.skinWidth_),
      minMoveDistance_(other.minMoveDistance_) {}

void CharacterController::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

// The capsule stays round, so the larger of the X and Z scales sets the radius; the height is at
// least the two caps.
void CharacterController::ScaledSize(float& radius, float& height) const {
    const Vector3 s = transform()->lossyScale();
    radius = std::max(std::abs(radius_) * std::max(std::abs(s.x), std::abs(s.z)), 1e-3f);
    height = std::max(std::abs(height_) * std::abs(s.y), 2.0f * radius);
}

std::shared_ptr<btCollisionShape> CharacterController::BuildShape(const Vector3& scale) const {
    const float r = std::max(std::abs(radius_) * std::max(scale.x, scale.z), 1e-3f);
    const float h = std::max(std::abs(height_) * scale.y, 2.0f * r);
    // Bullet wants the distance between cap centres: radius 0.5 and height 2 give 1.
    return std::make_shared<btCapsuleShape>(r, h - 2.0f * r);
}

detail::MassElement CharacterController::MassModel(const Vector3& scale) const {
    const float r = std::max(std::abs(radius_) * std::max(scale.x, scale.z), 1e-3f);
    return detail::CapsuleElement(Vector3::zero, Quaternion::identity, r, std::max(height_ * scale.y, 2 * r), 1);
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    PhysicsWorld& world = PhysicsWorld::Get();
    world.Sync(false);
    // Without a registered object and shape nothing moves, and the stored flags and velocity stay
    // as they were.
    if (!registered_ || !object_ || !shape_) return CollisionFlags::None;
    Transform* t = transform();
    const Vector3 start = t->TransformPoint(center_);
    const float dt = Time::deltaTime();
    // Too short a motion keeps the previous flags, so a grounded controller stays grounded while
    // it stands still.
    if (motion.magnitude() < minMoveDistance_) {
        velocity_ = Vector3::zero;
        return collisionFlags_;
    }

    const auto* capsule = static_cast<const btConvexShape*>(shape_.get());
    btCollisionWorld& bw = world.bullet();
    float r = 0, height = 0;
    ScaledSize(r, height);
    // Distance from the capsule's middle to a cap centre: height 2 and radius 0.5 give 0.5.
    const float halfSegment = height * 0.5f - r;
    const float skin = skinWidth_;
    const float cosSlope = std::cos(slopeLimit_ * Mathf::Deg2Rad);

    // One contact, held back until the move is finished. length is the part of that sweep's motion
    // that was blocked.
    struct Hit {
        Vector3 point, normal, direction;
        float length;
        Ref<Collider> collider;
    };
    // At most one hit lifting, one per slide and one dropping: no allocation per move.
    std::array<Hit, kSlideIterations + 2> hits;
    size_t hitCount = 0;

    auto sweep = [&](const Vector3& from, const Vector3& to) {
        SweepResult res;
        const Vector3 d = to - from;
        // Below a micrometre there is no usable direction to normalize, so this counts as no hit.
        if (d.sqrMagnitude() < 1e-12f) return res;
        ControllerSweep cb(world, this, object_.get(), d.normalized());
        const btTransform a(btQuaternion::getIdentity(), ToBt(from)), b(btQuaternion::getIdentity(), ToBt(to));
        bw.convexSweepTest(capsule, a, b, cb);
        return cb.result;
    };
    // Sorts a contact by its height against the cap centres. With halfSegment 0.5, a contact 0.7
    // below the middle is Below and one level with it is Sides. Below is tested first, which
    // matters when the capsule is a sphere and the two ranges overlap.
    auto classify = [&](const Vector3& point, const Vector3& centre) {
        const float dy = point.y - centre.y;
        if (dy < -halfSegment + 1e-3f) return CollisionFlags::Below;
        if (dy > halfSegment - 1e-3f) return CollisionFlags::Above;
        return CollisionFlags::Sides;
    };
    auto walkable = [&](const SweepResult& h, const Vector3& centre) {
        if (h.normal.y >= cosSlope - 1e-4f) return true;
        // On an edge the swept normal leans; the surface just beyond the contact decides.
        const Vector3 out = Vector3(h.point.x - centre.x, 0, h.point.z - centre.z).normalized() * 0.02f;
        // The probe starts 5 cm above the contact and ends 10 cm below it, shifted 2 cm outward
        // from the capsule's axis, so it meets the surface behind an edge.
        btVector3 from = ToBt(h.point + out + Vector3::up * 0.05f), to = ToBt(h.point + out - Vector3::up * 0.1f);
        struct Filtered final : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* own = nullptr;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
                return obj != own && info && !info->trigger && !info->noContacts;
            }
        } probe(from, to);
        probe.own = object_.get();
        bw.rayTest(from, to, probe);
        // Finding nothing beyond the edge counts as not walkable.
        return probe.hasHit() && float(probe.m_hitNormalWorld.y()) >= cosSlope - 1e-4f;
    };

    // Recover from overlaps other bodies pushed us into.
    Vector3 pos = start;
    // Each pass resolves only the deepest overlap, and that push may cause another, hence the
    // repeats. The object must be moved to pos first because contactTest reads its transform.
    for (int i = 0; i < kRecoverIterations; ++i) {
        object_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
        Penetration pen(world, this, object_.get());
        bw.contactTest(object_.get(), pen);
        if (pen.depth > -1e-4f) break;
        // Goes 0.1 mm past the surface: a depth of -0.02 moves the capsule 0.0201.
        pos += pen.normal * (-pen.depth + 1e-4f);
    }

    const Vector3 horizontal(motion.x, 0, motion.z);
    const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    // Read before collisionFlags_ is overwritten below: this is the ground state left by the
    // previous Move.
    const bool wasGrounded = isGrounded();

    // Works on its own copy of the position, so it can be run again from the same start. Hits and
    // flags accumulate outside it and must be reset by the caller before a second run.
    auto attempt = [&](float step, Vector3 p, CollisionFlags& flags, bool& steepLanding) {
        steepLanding = false;
        // Up: the step lift and any upward motion.
        if (const float lift = step + up; lift > 0) {
            const SweepResult h = sweep(p, p + Vector3::up * (lift + skin));
            float travel = lift;
            if (h.hit) {
                // The sweep looks one skin width further than the motion and then stops that far
                // short. With lift 0.3, skin 0.08 and a hit at fraction 0.5, travel is 0.19 - 0.08
                // = 0.11.
                travel = std::max(0.0f, h.fraction * (lift + skin) - skin);
                // A ceiling met only by the step lift is not reported, since the caller asked for
                // no upward motion.
                if (up > 0) {
                    flags |= classify(h.point, p + Vector3::up * travel);
                    hits[hitCount++] = Hit{h.point, h.normal, Vector3::up, lift - travel, Ref<Collider>(h.collider)};
                }
            }
            p += Vector3::up * travel;
        }
        // Across, sliding along what we meet.
        Vector3 remaining = horizontal;
        for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
            const float dist = remaining.magnitude();
            const Vector3 dir = remaining / dist;
            const SweepResult h = sweep(p, p + dir * (dist + skin));
            if (!h.hit) {
                p += remaining;
                break;
            }
            const float travel = std::max(0.0f, h.fraction * (dist + skin) - skin);
            p += dir * travel;
            flags |= classify(h.point, p);
            hits[hitCount++] = Hit{h.point, h.normal, dir, dist - travel, Ref<Collider>(h.collider)};
            Vector3 n = h.normal;
            // With a 45 degree limit the cosine is about 0.707. A 60 degree slope has normal y
            // 0.5, so its upward part is dropped and the slide cannot gain height from it.
            if (n.y < cosSlope - 1e-4f) {
                // Too steep to walk up: it stops us like a wall.
                n.y = std::min(n.y, 0.0f);
                n = Vector3(n.x, n.y, n.z).normalized();
                // Nothing is left of a normal that pointed straight up, so there is no plane to
                // slide along.
                if (n == Vector3::zero) break;
            }
            const Vector3 left = dir * (dist - travel);
            // Removes the motion into the surface. On a walkable slope the normal is unchanged, so
            // the result tilts upward and the capsule climbs.
            remaining = Vector3::ProjectOnPlane(left, n);
            // Under an overhang the slide may go level or down, but not up into it.
            if (n.y < 0) remaining.y = std::min(remaining.y, 0.0f);
            // Ends the slide in a corner, where the next surface would send the capsule back
            // against the requested direction.
            if (Vector3::Dot(remaining, horizontal) <= 0) break;
        }
        // Down: back off the step and any downward motion.
        if (const float drop = step + down; drop > 0) {
            // Undoes the step lift as well as applying downward motion. After a lift of 0.3, level
            // ground takes back the whole 0.3, while a ledge 0.2 high stops the drop after about
            // 0.1 and leaves the capsule on top.
            const SweepResult h = sweep(p, p - Vector3::up * (drop + skin));
            float travel = drop;
            if (h.hit) {
                travel = std::max(0.0f, h.fraction * (drop + skin) - skin);
                const Vector3 landed = p - Vector3::up * travel;
                const bool ok = walkable(h, landed);
                // Height of the capsule's lowest point before this Move; landings are judged
                // against it.
                const float feet = start.y - halfSegment - r;
                // Only a lifted capsule that comes down higher than it began is refused; steep
                // ground at or below the old feet is accepted.
                if (!ok && step > 0 && h.point.y > feet + 1e-3f) steepLanding = true;
                // The round bottom may land on an edge higher than the step: no climbing a wall by its edge.
                if (step > 0 && h.point.y > feet + step + 1e-3f) steepLanding = true;
                flags |= classify(h.point, landed);
                hits[hitCount++] = Hit{h.point, h.normal, Vector3::down, drop - travel, Ref<Collider>(h.collider)};
            }
            p -= Vector3::up * travel;
        }
        return p;
    };

    CollisionFlags flags = CollisionFlags::None;
    // The lift needs ground from the previous Move and some horizontal motion, so a controller in
    // the air cannot climb ledges this way.
    const float step = wasGrounded && horizontal.sqrMagnitude() > 1e-12f ? stepOffset_ : 0.0f;
    bool steep = false;
    Vector3 end = attempt(step, pos, flags, steep);
    // The first attempt's hits must go too: otherwise they would be reported although that path
    // was abandoned, and a second run could overflow the array.
    if (steep) {
        // The lift carried us onto a slope we may not climb: walk again without it.
        hitCount = 0;
        flags = CollisionFlags::None;
        // With step 0 neither refusal test can succeed, so one retry is enough.
        end = attempt(0.0f, pos, flags, steep);
    }

    collisionFlags_ = flags;
    // Measured from the position before overlap recovery, so a push by another body counts as
    // velocity. A zero time step gives zero.
    velocity_ = dt > 0 ? (end - start) / dt : Vector3::zero;
    // Adds the displacement instead of assigning end, which is the capsule's centre and may be
    // offset from the transform.
    t->SetPosition(t->position() + (end - start));
    world.PlaceController(this);

    // Hits go to the handlers on this object, after the move.
    Ref<CharacterController> self(this);
    for (size_t k = 0; k < hitCount; ++k) {
        const Hit& h = hits[k];
        // A handler of an earlier hit may have destroyed this controller, so this is tested before
        // its object is used again.
        if (!self) break;
        ControllerColliderHit hit;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = h.direction;
        hit.moveLength = h.length;
        hit.controller_ = self;
        hit.collider_ = h.collider;
        if (Collider* c = h.collider.get()) hit.rigidbody_ = Ref<Rigidbody>(c->attachedRigidbody());
        Ref<GameObject> guard(gameObject());
        // Handlers may add or remove components or destroy the object, so the guard, count and
        // mask are read again on each pass. The object's mask also skips the scan when no
        // component wants this hook.
        for (int i = 0; guard && i < guard->componentCount() && (guard->hookMask() & detail::kHookControllerColliderHit);
             ++i) {
            Component* comp = guard->GetComponentAt(i);
            if (comp && (comp->hookMask() & detail::kHookControllerColliderHit)) comp->OnControllerColliderHit(hit);
        }
    }
    return collisionFlags_;
}
