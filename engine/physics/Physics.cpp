/*
 * Answers rays, sweeps and overlaps from the one shared Bullet world, and passes the global
 * settings on to that world. A query turns its layer mask and trigger choice into a filter, brings
 * the world up to date through World(), and hands Bullet a callback that collects the results.
 * Filtering has two stages, first the whole collision object and then the collider that was hit,
 * because one body can combine colliders on different layers. Rays and sweeps work in fractions of
 * the path, which are multiplied by the path length to give distances.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ObjectInfo.h"
#include "engine/physics/detail/PhysicsWorld.h"

using detail::FromBt;
using detail::ObjectInfo;
using detail::PhysicsWorld;
using detail::ToBt;

namespace {

// Bullet needs finite ends.
constexpr float kMaxQueryDistance = 1.0e5f;

// Queries reach the world through here, so that transforms moved since the last step are seen.
// Settings use PhysicsWorld::Get() directly and skip the sync.
PhysicsWorld& World() {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.Sync(false);
    return w;
}

bool HitTriggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::UseGlobal) return PhysicsWorld::Get().queriesHitTriggers;
    return q == QueryTriggerInteraction::Collide;
}

// What every query asks of an object (all its layers) and of the collider it hit.
struct QueryFilter {
    int mask;
    bool triggers;
    bool Object(const btCollisionObject* obj) const {
        const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
        // An object without ObjectInfo cannot be traced back to a collider, so queries pass it
        // over.
        if (!info || info->noContacts) return false;
        if (info->trigger && !triggers) return false;
        // layerBits is the union of the layers in the object. With colliders on layers 0 and 3 the
        // bits are 1001, so a mask of 1 << 3 lets the object through, and Collider() must still
        // turn down a hit on the layer 0 child.
        return (info->layerBits & static_cast<std::uint32_t>(mask)) != 0;
    }
    bool Collider(const ::Collider* c) const {
        if (!c) return false;
        if (c->isTrigger() && !triggers) return false;
        // The mask becomes unsigned so that a negative one such as ~0 shifts in zeros, and & 31
        // keeps the shift within the 32 bits. With the mask ~(1 << 2), a collider on layer 2
        // yields 0 and is refused.
        return (static_cast<std::uint32_t>(mask) >> (c->gameObject()->layer() & 31)) & 1u;
    }
};

// `c` must not be null, since its body is looked up here; the callbacks call this only after the
// collider has passed the filter. `normal` may have any length, as it is normalised on the way in.
RaycastHit MakeHit(Collider* c, const btVector3& point, const btVector3& normal, float distance, int triangle) {
    RaycastHit h;
    h.point = FromBt(point);
    h.normal = FromBt(normal).normalized();
    h.distance = distance;
    h.triangleIndex = triangle;
    h.collider_ = Ref<Collider>(c);
    h.rigidbody_ = Ref<Rigidbody>(c->attachedRigidbody());
    return h;
}

// What ray and sweep results share: the filter on objects and colliders, and what a result names.
template <class Base>
struct FilteredResults : Base {
    explicit FilteredResults(QueryFilter f) : filter(f) {}

    // Bullet asks this before the narrow test, so objects with no wanted layer cost no shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    // The collider a result hit, or null where the filter turns it down; `triangle`: the mesh triangle,
    // -1 on other shapes. Compound children report their index as the triangle of part -1.
    ::Collider* Accept(const btCollisionObject* obj, const btCollisionWorld::LocalShapeInfo* shapeInfo,
                       int& triangle) const {
        const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
        int child = -1;
        triangle = -1;
        if (shapeInfo) {
            // The same index field has two meanings. On a body it picks the child of the compound
            // when the part is -1, and `triangle` stays -1; on anything else it is the triangle of
            // the mesh. Index 4 with part -1 on a body is therefore child 4, never triangle 4.
            if (info && info->isBody) {
                child = shapeInfo->m_shapePart == -1 ? shapeInfo->m_triangleIndex : -1;
            } else {
                triangle = shapeInfo->m_triangleIndex;
            }
        }
        ::Collider* c = PhysicsWorld::ColliderOf(obj, child);
        return filter.Collider(c) ? c : nullptr;
    }

    // Only the rotation is applied, because a normal is a direction and must not pick up the
    // object's position.
    static btVector3 WorldNormal(const btCollisionObject* obj, const btVector3& normal, bool normalInWorldSpace) {
        return normalInWorldSpace ? normal : obj->getWorldTransform().getBasis() * normal;
    }

    QueryFilter filter;
};

// Ray: nearest hit, or every hit.
struct RayCallback final : FilteredResults<btCollisionWorld::RayResultCallback> {
    RayCallback(const btVector3& from, const btVector3& to, QueryFilter f, bool all)
        : FilteredResults(f), from(from), to(to), all(all) {}

    // The return value tells Bullet how far along the ray later hits still matter. Returning the
    // unchanged m_closestHitFraction rejects a hit without shortening the ray.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_collisionObject;
        int triangle = -1;
        Collider* c = Accept(obj, r.m_localShapeInfo, triangle);
        if (!c) return m_closestHitFraction;
        btVector3 normal = WorldNormal(obj, r.m_hitNormalLocal, normalInWorldSpace);
        btScalar fraction = r.m_hitFraction;
        // Bullet's convex ray cast stops within a margin of the face and tilts the normal; take the exact
        // hit of boxes and hulls where their own geometry gives one.
        float exactT = 0.0f;
        Vector3 exactNormal;
        switch (c->ExactRaycast(FromBt(from), FromBt(to), exactT, exactNormal)) {
            // Bullet reported a hit, but the exact shape is not on the ray: drop it, so that it
            // cannot hide a collider further along.
            case Collider::ExactHit::Miss: return m_closestHitFraction;
            case Collider::ExactHit::Hit:
                fraction = exactT;
                normal = ToBt(exactNormal);
                break;
            case Collider::ExactHit::NoExactTest: break;
        }
        const btVector3 point = from.lerp(to, fraction);
        const float length = float((to - from).length());
        // The closest fraction is left at its starting value here, so Bullet does not cut the ray
        // short and goes on to report colliders behind this one.
        if (all) {
            hits.push_back(MakeHit(c, point, normal, float(fraction) * length, triangle));
            return m_closestHitFraction;
        }
        // Bullet compared its own fraction with the closest one, but the exact test may have moved
        // the hit back. With a closest hit at 0.31, a hit reported at 0.30 and corrected to 0.32
        // has to lose here.
        if (fraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = fraction;
        // hasHit() tests this pointer, so Raycast would report a miss if it were not set.
        m_collisionObject = obj;
        best = MakeHit(c, point, normal, float(fraction) * length, triangle);
        return fraction;
    }

    btVector3 from, to;
    bool all;
    RaycastHit best;
    std::vector<RaycastHit> hits;
};

// Keeps the nearest hit of a moving convex shape. Each accepted hit lowers m_closestHitFraction,
// so what Bullet reports later is nearer and may simply replace `best`.
struct SweepCallback final : FilteredResults<btCollisionWorld::ConvexResultCallback> {
    SweepCallback(QueryFilter f, float length) : FilteredResults(f), length(length) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* obj = r.m_hitCollisionObject;
        int triangle = -1;
        Collider* c = Accept(obj, r.m_localShapeInfo, triangle);
        if (!c) return m_closestHitFraction;
        const btVector3 normal = WorldNormal(obj, r.m_hitNormalLocal, normalInWorldSpace);
        m_closestHitFraction = r.m_hitFraction;
        // Despite its name, m_hitPointLocal is in world space for a convex sweep, so it needs no
        // transform, unlike the normal.
        best = MakeHit(c, r.m_hitPointLocal, normal, float(r.m_hitFraction) * length, triangle);
        hit = true;
        return r.m_hitFraction;
    }

    // Length of the whole sweep in world units; a hit at fraction 0.25 of a sweep of 8 has
    // distance 2.
    float length;
    bool hit = false;
    RaycastHit best;
};

// Overlaps: every collider whose shape touches the query shape.
struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* query, QueryFilter f, std::vector<Collider*>& out, bool stopAtFirst)
        : query(query), filter(f), out(out), stopAtFirst(stopAtFirst) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once one collider has been accepted, the remaining objects are skipped before their
        // shapes are tested. This is all that CheckSphere needs.
        if (stopAtFirst && !out.empty()) return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return obj != query && filter.Object(obj);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports pairs that are close but still apart, with a positive distance. Up
        // to 1e-4 counts as touching, and penetration is negative and passes.
        if (cp.getDistance() > 1e-4f) return 0;
        // Bullet may put the query object on either side of the pair, so the other object and its
        // child index must be taken from the same, opposite side.
        const bool queryIs0 = w0->getCollisionObject() == query;
        const btCollisionObject* other = queryIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = PhysicsWorld::ColliderOf(other, queryIs0 ? index1 : index0);
        // A collider is added once per contact point, so `out` can hold repeats until Overlap()
        // removes them.
        if (filter.Collider(c)) out.push_back(c);
        return 0;
    }

    const btCollisionObject* query;
    QueryFilter filter;
    std::vector<Collider*>& out;
    bool stopAtFirst;
};

// Fills `out` with the colliders touching `shape` at `pose`. The query object lives on the stack
// and is never added to the world; contactTest only borrows it for the call. `out` should come in
// empty, because with stopAtFirst an existing entry would end the search before it starts.
void Overlap(btCollisionShape& shape, const btTransform& pose, QueryFilter filter, std::vector<Collider*>& out,
             bool stopAtFirst) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    OverlapCallback cb(&query, filter, out, stopAtFirst);
    World().bullet().contactTest(&query, cb);
    // Each collider once, in creation order.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->serial() < b->serial(); });
    // unique() removes only neighbours, so it relies on the sort having put the repeats side by
    // side.
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Moves `shape` in a straight line without turning it. `hit` is written only when the result is
// true. A direction of (0, 0, 4) with maxDistance 10 ends 10 units along z, since only the heading
// of `direction` counts.
bool Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& direction, RaycastHit& hit,
           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero) return false;
    const float length = std::min(maxDistance, kMaxQueryDistance);
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!(length > 0)) return false;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(dir * length));
    SweepCallback cb(QueryFilter{layerMask, HitTriggers(triggers)}, length);
    World().bullet().convexSweepTest(&shape, from, to, cb);
    if (!cb.hit) return false;
    hit = cb.best;
    return true;
}

}  // namespace

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const Vector3& g) { PhysicsWorld::Get().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Get().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // Layers outside 0 to 31 have no entry in the matrix and are reported as not ignored.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !PhysicsWorld::Get().LayersCollide(layer1, layer2);
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Get().SetIgnorePair(a, b, ignore); }

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) { return PhysicsWorld::Get().IgnoredPair(a, b); }

void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(true); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

// `hit` keeps its old contents on a miss. An infinite maxDistance is cut to kMaxQueryDistance, and
// a zero direction or a distance that is not positive returns false before the world is touched.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    if (dir == Vector3::zero || !(length > 0)) return false;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(from, to, QueryFilter{layerMask, HitTriggers(triggers)}, false);
    World().bullet().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = cb.best;
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 dir = direction.normalized();
    const float length = std::min(maxDistance, kMaxQueryDistance);
    if (dir == Vector3::zero || !(length > 0)) return {};
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(from, to, QueryFilter{layerMask, HitTriggers(triggers)}, true);
    World().bullet().rayTest(from, to, cb);
    // Bullet reports hits in no useful order. The stable sort leaves hits at equal distance in the
    // order they were reported.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // The move is needed because `hits` is a member of a local object, which a plain return would
    // copy.
    return std::move(cb.hits);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    // The radius has a small floor, so zero or a negative value sweeps a tiny sphere, much like a
    // ray.
    btSphereShape sphere(std::max(radius, 1e-4f));
    return Sweep(sphere, btTransform(btQuaternion::getIdentity(), ToBt(origin)), direction, hit, maxDistance, layerMask,
                 triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const Vector3 axis = point2 - point1;
    const float segment = axis.magnitude();
    // Two centres this close give no usable axis to divide by, and the shape is practically a
    // sphere.
    if (segment < 1e-5f) return SphereCast(point1, radius, direction, hit, maxDistance, layerMask, triggers);
    // Bullet's capsule lies along Y: turn Y onto the segment.
    const Quaternion q = Quaternion::FromToRotation(Vector3::up, axis / segment);
    // Bullet's capsule height is the distance between the cap centres and excludes the caps.
    // Points (0, 0, 0) and (0, 2, 0) with radius 0.5 give height 2, a total length of 3 and a
    // centre at (0, 1, 0).
    btCapsuleShape capsule(std::max(radius, 1e-4f), segment);
    return Sweep(capsule, ToBt((point1 + point2) * 0.5f, q), direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    btSphereShape sphere(std::max(radius, 1e-4f));
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), QueryFilter{layerMask, HitTriggers(triggers)},
            out, false);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
    // The scratch list keeps its capacity between calls, so repeated queries on a thread stop
    // allocating for it once it has grown enough; each thread has its own.
    static thread_local std::vector<Collider*> scratch;
    scratch.clear();
    btSphereShape sphere(std::max(radius, 1e-4f));
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), QueryFilter{layerMask, HitTriggers(triggers)},
            scratch, false);
    // When the buffer is too small, the colliders created first win: five overlaps and room for
    // two write the two oldest and return 2.
    const size_t n = std::min(scratch.size(), results.size());
    std::copy_n(scratch.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // Negative half extents count as their absolute value, and the floor keeps a flat box from
    // losing a dimension.
    btBoxShape box(btVector3(std::max(std::abs(halfExtents.x), 1e-4f), std::max(std::abs(halfExtents.y), 1e-4f),
                             std::max(std::abs(halfExtents.z), 1e-4f)));
    box.setMargin(0);
    Overlap(box, ToBt(center, orientation), QueryFilter{layerMask, HitTriggers(triggers)}, out, false);
    return out;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    btSphereShape sphere(std::max(radius, 1e-4f));
    Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)), QueryFilter{layerMask, HitTriggers(triggers)},
            out, true);
    return !out.empty();
}
