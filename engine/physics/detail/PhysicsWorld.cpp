/*
 * Runs the rigid-body simulation on Bullet and keeps it in step with the scene's transforms in
 * both directions. Colliders, bodies and joints only register and queue themselves here; Sync then
 * turns the queues into Bullet objects, in the order transforms, colliders, bodies, joints,
 * because each stage needs the results of the one before. Step syncs, sets the joint motors,
 * simulates, writes poses back to the transforms, and finally gathers contacts and calls the
 * components' hooks. The link between the two sides is the ObjectInfo behind a Bullet object's
 * user pointer, which the filters and contact code read. Change stamps tell outside edits from the
 * world's own writes, so a write made here must also update the matching stamp.
 */
#include "engine/physics/detail/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/DriveMotor.h"
#include "engine/physics/detail/JointProjection.h"
#include "engine/physics/detail/MassProperties.h"
#include "engine/physics/detail/ObjectInfo.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace detail {

// Contact points up to this far apart still count as touching (Bullet keeps points a little
// beyond contact for warm starting).
constexpr float kContactOffset = 0.01f;
constexpr int kJointIterations = 20;
// Share of a joint's positional error the solver aims to remove in one step: with 0.8, a gap of
// 0.10 aims at 0.02 after the step.
constexpr float kJointStopErp = 0.8f;

// Exists to hook into the middle of Bullet's step, which calls performDiscreteCollisionDetection
// virtually. It only borrows its owner, and the owner is still under construction when this is
// built, so the constructor just stores the reference.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(PhysicsWorld& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                  btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

    // Between the narrow phase and the solver: drop contacts between compound children that must
    // not touch, so the solver never sees them.
    void performDiscreteCollisionDetection() override {
        // The base call fills the manifolds that the filter walks, so it has to run first.
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        owner_.FilterChildContacts();
    }

private:
    PhysicsWorld& owner_;
};

namespace {

// Bullet asks this when a pair of bounding boxes is about to be added to the pair cache. Pairs
// already in the cache are not asked about again, so a change in an ObjectInfo that affects the
// answer takes effect through RefreshProxy, which takes the object out of the broadphase and puts
// it back.
struct OverlapFilter final : btOverlapFilterCallback {
    explicit OverlapFilter(const PhysicsWorld& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        // An object without an ObjectInfo cannot be filtered by layer or body, so it gets no pairs
        // at all.
        if (!i0 || !i1) return false;
        return world.BroadphaseAllows(*i0, *i1);
    }
    const PhysicsWorld& world;
};

// Surfaces combine by the average of their values, per compound child.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    // The indices are compound child indices, which ColliderOf maps to colliders. A child that was
    // detached since the last rebuild gives null, and the point then keeps the values Bullet
    // combined from the two objects.
    const Collider* a = PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
    const Collider* b = PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1);
    if (!a || !b) return false;
    // Friction 0.4 against 0.8 gives 0.6; Bullet's own rule would multiply the two to 0.32.
    cp.m_combinedFriction = 0.5f * (a->material().dynamicFriction + b->material().dynamicFriction);
    cp.m_combinedRestitution = 0.5f * (a->material().bounciness + b->material().bounciness);
    return true;
}

// The pose of the mass frame (centre of mass, principal axes) inside the body's origin frame.
// Bullet keeps a body's pose at its mass frame, so everywhere here bulletPose = originPose *
// massFrame, and originPose = bulletPose * massFrame.inverse(). Mixing the two up shifts a body by
// its centre-of-mass offset.
btTransform MassFrameOf(const Rigidbody* b, const Vector3& com, const Quaternion& principal) {
    (void)b;
    return ToBt(com, principal);
}

// Highest local stamp from `t` up to (not including) `stop`; reachedStop tells whether stop was met.
std::uint64_t ChainStamp(const Transform* t, const Transform* stop, bool& reachedStop) {
    // Local stamps 7, 12 and 3 along the chain give 12. The stop's own stamp is left out, so
    // moving a body does not change the stamp of a collider below it, while moving the collider or
    // anything between them does.
    std::uint64_t s = 0;
    while (t && t != stop) {
        s = std::max(s, t->localChangeStamp());
        t = t->parent();
    }
    // With a null stop the walk ends at the root and this is true. With a body as stop, false
    // means the collider no longer hangs below that body.
    reachedStop = (t == stop);
    return s;
}

// Shapes are built with positive sizes: a mirrored scale of (-2, 1, 1) gets the shape for (2, 1,
// 1).
Vector3 AbsScale(const Vector3& s) { return {std::abs(s.x), std::abs(s.y), std::abs(s.z)}; }

// Twist of q about unit axis i (0..2), radians in (−π, π].
float TwistAngle(const Quaternion& q, int i) {
    // q and -q are the same rotation, and the sign flip picks the one with w >= 0 so that the
    // short way round is measured. For w = -0.707 and v = 0.707 the flip gives 0.707 and -0.707,
    // atan2 gives -45° and the result is -90° rather than 270°.
    float w = q.w, v = q[i];
    if (w < 0) {
        w = -w;
        v = -v;
    }
    return WrapAngle(2.0f * std::atan2(v, w));
}

// Joint frame from axis and secondary axis: X = axis, Y = secondary made orthogonal, Z = X × Y.
Quaternion JointBasis(const Vector3& axis, const Vector3& secondary) {
    Vector3 x = axis.normalized();
    // A normalized vector has squared length 1, so a value below 0.5 means the input was too short
    // to have a direction.
    if (x.sqrMagnitude() < 0.5f) x = Vector3::right;
    Vector3 y = Vector3::ProjectOnPlane(secondary, x).normalized();
    // The secondary axis is zero or parallel to the axis, so its projection vanished. Up replaces
    // it unless the axis is itself nearly vertical: for x = (0, 1, 0) up would project to zero
    // again, so forward is used.
    if (y.sqrMagnitude() < 0.5f) {
        y = Vector3::ProjectOnPlane(std::abs(x.y) < 0.9f ? Vector3::up : Vector3::forward, x).normalized();
    }
    const Vector3 z = Vector3::Cross(x, y);
    // The matrix constructor takes its values row by row, so this order makes x, y and z the
    // columns, which maps the unit axes onto them.
    const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return FromBt(q);
}

// Bullet measures the middle Euler axis only within ±90°, so the middle is the most constrained axis.
RotateOrder PickRotateOrder(const ConfigurableJointMotion* angular) {
    // Index 0 to 2 stands for X, Y and Z, so callers pass the address of the first angular motion.
    // Y is tried first because it is the middle of RO_XYZ. With X limited and Y and Z free the
    // result is RO_YXZ, which puts X in the middle; with all three free no order helps and RO_XYZ
    // is returned.
    auto free = [&](int i) { return angular[i] == ConfigurableJointMotion::Free; };
    if (!free(1)) return RO_XYZ;
    if (!free(0)) return RO_YXZ;
    if (!free(2)) return RO_XZY;
    return RO_XYZ;
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may leave the world during static destruction.
    static PhysicsWorld* world = new PhysicsWorld();
    return *world;
}

PhysicsWorld::PhysicsWorld() {
    // Bullet keeps raw pointers to these parts and owns none of them, so each one is made before
    // the part that takes it.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static objects never move by themselves; the sync refreshes their bounds when code moves them.
    world_->setForceUpdateAllAabbs(false);
    // A custom callback replaces Bullet's test of group and mask bits. That is why objects are
    // added with group 1 and mask -1: the values play no part in pairing.
    filter_ = std::make_unique<OverlapFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Stands in for the shape of bodies that have no solid collider, since a Bullet body needs
    // some shape. It is shared by those bodies.
    emptyShape_ = std::make_shared<btEmptyShape>();
    // All bits set means that each layer collides with all 32 layers until SetLayerCollision
    // clears some.
    std::fill(std::begin(layerRows_), std::end(layerRows_), ~0u);
    // This is a global of Bullet, not a member of the world. Bullet calls it for a new contact
    // point only if one of the two objects has CF_CUSTOM_MATERIAL_CALLBACK, so both
    // EnsureStandalone and AddBody set that flag.
    gContactAddedCallback = &CombineMaterials;
    stepHook_ = Engine::AddFixedStepHook([this] { Step(Time::fixedDeltaTime()); });
    resetHook_ = Engine::AddResetHook([this] { ResetForTests(); });
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return *world_; }

void PhysicsWorld::ResetForTests() {
    gravity_ = {0.0f, -9.81f, 0.0f};
    world_->setGravity(ToBt(gravity_));
    queriesHitTriggers = true;
    std::fill(std::begin(layerRows_), std::end(layerRows_), ~0u);
    ignorePairs_.clear();
    // The counts mirror ignorePairs_ and let IgnoredPair skip the set lookup, so the two are
    // cleared together.
    for (auto& [serial, c] : bySerial_) c->ignoreCount_ = 0;
    collisions_.Clear();
    triggers_.Clear();
    // Stamps of all ones differ from the running counters, so the next Sync looks at the
    // transforms and layers again. pollAll_ makes it check all unattached colliders instead of
    // trusting the journal of changed transforms.
    lastSyncStamp_ = ~0ull;
    pollAll_ = true;
    bareBelow_.clear();
    seenLayerStamp_ = ~0ull;
    receiversDirty_ = true;
}

// ---------------------------------------------------------------------------------------------
// Serials and settings

void PhysicsWorld::NoteSerial(Collider* c) { bySerial_[c->serial_] = c; }

void PhysicsWorld::ForgetSerial(Collider* c) {
    bySerial_.erase(c->serial_);
    // The set is scanned in full to find the pairs of one serial, so a collider with no ignored
    // pairs skips it.
    if (c->ignoreCount_ > 0) {
        std::erase_if(ignorePairs_, [s = c->serial_](std::uint64_t k) {
            return ContactKeyLow(k) == s || ContactKeyHigh(k) == s;
        });
    }
}

Collider* PhysicsWorld::ColliderBySerial(std::uint32_t serial) const {
    const auto it = bySerial_.find(serial);
    return it == bySerial_.end() ? nullptr : it->second;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones would wake with the old gravity.
    for (Rigidbody* b : bodies_) {
        // Bodies without gravity keep the zero that ReAddBody gave them. The world call above
        // skips them as well, because they carry BT_DISABLE_WORLD_GRAVITY.
        if (b->useGravity_ && !b->isKinematic_) b->body_->setGravity(ToBt(g));
        b->body_->activate();
    }
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Debug::LogError("IgnoreLayerCollision: layers must be in 0..31");
        return;
    }
    // The matrix is kept symmetric: ignoring layers 3 and 5 clears bit 5 of row 3 and bit 3 of row
    // 5. Comparing one of the two rows is therefore enough to see whether anything changed.
    const std::uint32_t before = layerRows_[a];
    if (collide) {
        layerRows_[a] |= 1u << b;
        layerRows_[b] |= 1u << a;
    } else {
        layerRows_[a] &= ~(1u << b);
        layerRows_[b] &= ~(1u << a);
    }
    if (before == layerRows_[a]) return;
    // Every object's filter may change; pairs are found again from scratch.
    for (Rigidbody* body : bodies_) UpdateBodyFilter(body);
    for (Collider* c : colliders_) UpdateColliderInfo(c);
    // A proxy is tested against its neighbours' ObjectInfo as it goes back into the broadphase.
    // Refreshes made during the loops above may have met neighbours with old layer bits, so once
    // all infos are current the proxies go through again.
    for (Rigidbody* body : bodies_) RefreshProxy(body->body_.get());
    for (Collider* c : colliders_)
        if (c->inWorld_) RefreshProxy(c->object_.get());
}

void PhysicsWorld::SetIgnorePair(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    const std::uint64_t key = ContactKey(a->serial_, b->serial_);
    if (ignore) {
        // A pair ignored twice is counted once, so a single call with ignore = false brings the
        // counts back down. Counting each call would leave the colliders marked as having ignored
        // pairs for good.
        if (!ignorePairs_.insert(key).second) return;
        ++a->ignoreCount_;
        ++b->ignoreCount_;
    } else {
        if (ignorePairs_.erase(key) == 0) return;
        --a->ignoreCount_;
        --b->ignoreCount_;
    }
    for (Collider* c : {a, b}) {
        // A solid collider on a body has no Bullet object of its own, so the body's proxy is
        // refreshed, after UpdateBodyFilter has decided whether its contacts need filtering per
        // child. Triggers and free colliders have their own object and proxy.
        if (c->body_ && !c->isTrigger_) {
            UpdateBodyFilter(c->body_);
            RefreshProxy(c->body_->body_.get());
        } else if (c->inWorld_) {
            RefreshProxy(c->object_.get());
        }
    }
}

bool PhysicsWorld::IgnoredPair(const Collider* a, const Collider* b) const {
    // An ignored pair raises the count on both sides, so a zero on either side answers without a
    // lookup.
    if (!a || !b || a->ignoreCount_ == 0 || b->ignoreCount_ == 0) return false;
    return ignorePairs_.count(ContactKey(a->serial_, b->serial_)) != 0;
}

void PhysicsWorld::RefreshProxy(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle()) world_->refreshBroadphaseProxy(obj);
}

// ---------------------------------------------------------------------------------------------
// Filters

bool PhysicsWorld::BroadphaseAllows(const ObjectInfo& a, const ObjectInfo& b) const {
    // This is the coarse test, made per Bullet object. A body's bits are the union over its
    // colliders, so a body with layers 1 and 2 is paired with something that only layer 2 collides
    // with; FilterChildContacts then drops the points on the layer 1 child.
    if (a.noContacts || b.noContacts) return false;
    if (a.body && a.body == b.body) return false;  // a body's own triggers
    // Both directions are tested because compounds may hold several layers, so neither side's bits
    // alone describe the pair.
    if ((a.layerBits & b.collideBits) == 0 || (b.layerBits & a.collideBits) == 0) return false;
    if (a.trigger || b.trigger) {
        // Two triggers do not report each other. A trigger against a solid needs at least one side
        // that moves, so a static trigger inside static level geometry costs no pair.
        if (a.trigger && b.trigger) return false;
        return a.moving || b.moving;
    }
    // The solver can only push dynamic objects, so kinematic and static solids are not paired with
    // each other.
    if (!a.dynamic && !b.dynamic) return false;
    // A body's info has a null collider, so this catches pairs of standalone colliders only.
    // Ignored pairs that involve a body's child are dropped point by point in FilterChildContacts.
    if (a.collider && b.collider && IgnoredPair(a.collider, b.collider)) return false;
    return true;
}

bool PhysicsWorld::CollidersCollide(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    if (!LayersCollide(a->cachedLayer_, b->cachedLayer_)) return false;
    return !IgnoredPair(a, b);
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info) return nullptr;
    // Standalone objects name their collider directly and the child index is not looked at.
    if (info->collider) return info->collider;
    if (info->isBody && info->body) {
        const auto& children = info->body->compoundChildren_;
        // The entry may be null: DetachFromBody leaves a hole until the rebuild so that the other
        // indices still match Bullet's compound.
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < children.size()) return children[childIndex];
        // A body with one collider may use that collider's shape without a compound. Bullet then
        // reports an index that is no child index, such as -1, and the single entry is the answer.
        if (children.size() == 1) return children[0];
    }
    return nullptr;
}

Rigidbody* PhysicsWorld::BodyOf(const btCollisionObject* obj) {
    if (!obj) return nullptr;
    const auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    return info ? info->body : nullptr;
}

void PhysicsWorld::FilterChildContacts() {
    // Counts the bodies whose childFilter is set. In a scene without mixed layers or ignored pairs
    // on bodies it is zero and the manifolds are not walked.
    if (childFilterBodies_ == 0) return;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const auto* i0 = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
        const auto* i1 = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
        if (!i0 || !i1 || !(i0->childFilter || i1->childFilter)) continue;
        // removeContactPoint fills the gap with the manifold's last point. Going backwards, that
        // last point has been checked already; going forwards it would be skipped.
        for (int p = m->getNumContacts() - 1; p >= 0; --p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            const Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!CollidersCollide(a, b)) m->removeContactPoint(p);
        }
    }
}

void PhysicsWorld::UpdateColliderInfo(Collider* c) {
    ObjectInfo next;
    next.collider = c;
    next.body = c->body_;
    next.trigger = c->isTrigger_;
    next.controller = c->isController();
    // Attached colliders and controllers count as moving, all others as static. dynamic keeps its
    // default of false, since the solver moves bodies and not standalone objects.
    next.moving = c->body_ != nullptr || next.controller;
    next.noContacts = c->body_ && !c->body_->detectCollisions_;
    // The mask keeps the shift within 0 to 31, where it is defined for a 32-bit value.
    next.layerBits = 1u << (c->cachedLayer_ & 31);
    next.collideBits = LayerRow(c->cachedLayer_);
    next.receivers = c->receivers_;
    next.only = c;
    next.onlySerial = c->serial_;
    const ObjectInfo& old = c->info_;
    // Only fields that affect pairing or the object's flags are compared. A new receiver mask is
    // copied without a refresh, because a refresh throws the object's pairs and their cached
    // contacts away.
    const bool changed = old.body != next.body || old.trigger != next.trigger || old.moving != next.moving ||
                         old.noContacts != next.noContacts || old.layerBits != next.layerBits ||
                         old.collideBits != next.collideBits;
    // Written in place because the Bullet object's user pointer holds the address of info_. It
    // must be done before RefreshProxy, whose pairing reads it.
    c->info_ = next;
    if (changed && c->inWorld_) {
        btCollisionObject* obj = c->object_.get();
        int flags = obj->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        flags |= next.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (next.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        // The plain setter refuses to leave DISABLE_DEACTIVATION, so the state is forced. A
        // sleeping state on static objects matters too: Bullet skips a pair when neither side is
        // active, so a static object does not keep a sleeping body's contacts running.
        obj->forceActivationState(next.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        RefreshProxy(obj);
    }
}

void PhysicsWorld::UpdateBodyFilter(Rigidbody* b) {
    std::uint32_t layers = 0, collide = 0;
    bool ignores = false;
    for (const Collider* c : b->compoundChildren_) {
        layers |= 1u << (c->cachedLayer_ & 31);
        ignores = ignores || c->ignoreCount_ > 0;
    }
    // A body without solid colliders takes the layer of its own object, so its bits are not empty.
    if (layers == 0) layers = 1u << (b->gameObject()->layer() & 31);
    // bits & (bits - 1) clears the lowest set bit, so the loop visits just the layers present: for
    // binary 10010 it adds rows 1 and 4.
    for (std::uint32_t bits = layers; bits; bits &= bits - 1) collide |= layerRows_[std::countr_zero(bits)];
    const bool childFilter = ignores || std::popcount(layers) > 1;
    ObjectInfo& info = b->info_;
    const bool changed = info.layerBits != layers || info.collideBits != collide ||
                         info.dynamic != !b->isKinematic_ || info.noContacts != !b->detectCollisions_;
    // The counter moves only when the flag changes, which keeps it equal to the number of bodies
    // that have it set. RemoveBody takes a flagged body off again.
    if (info.childFilter != childFilter) childFilterBodies_ += childFilter ? 1 : -1;
    info.isBody = true;
    info.body = b;
    info.collider = nullptr;
    info.trigger = false;
    info.moving = true;
    info.dynamic = !b->isKinematic_;
    info.noContacts = !b->detectCollisions_;
    info.layerBits = layers;
    info.collideBits = collide;
    info.childFilter = childFilter;
    // With a single child the contact code can read the collider and its serial from here instead
    // of looking up an index for every point.
    info.only = b->compoundChildren_.size() == 1 ? b->compoundChildren_[0] : nullptr;
    info.onlySerial = info.only ? info.only->serial_ : 0;
    if (changed && b->inWorld_) RefreshProxy(b->body_.get());
}

// ---------------------------------------------------------------------------------------------
// Colliders

void PhysicsWorld::AddCollider(Collider* c) {
    // Registration only queues the collider. The search for its body and the making of its shape
    // wait for Sync, so adding many colliders in a row leads to one rebuild per body rather than
    // one per collider.
    if (c->registered_) return;
    c->registered_ = true;
    c->listIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    c->cachedLayer_ = c->gameObject()->layer();
    c->shapeDirty_ = true;
    MarkPending(c);
    structureDirty_ = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c->registered_) return;
    // Removal in constant time: the last entry moves into the gap and its stored index is
    // corrected. When the collider is itself the last entry, the index is written back to it, so
    // the reset to -1 has to come after.
    if (c->pendingIndex_ >= 0) {
        Collider* last = pending_.back();
        pending_[static_cast<size_t>(c->pendingIndex_)] = last;
        last->pendingIndex_ = c->pendingIndex_;
        pending_.pop_back();
        c->pendingIndex_ = -1;
    }
    DetachFromBody(c);
    // The Bullet object goes away before info_ is reset below, since its user pointer points at
    // info_.
    EnsureStandalone(c, false);
    SetUnattached(c, false);
    receiversDirty_ = true;
    Collider* last = colliders_.back();
    colliders_[static_cast<size_t>(c->listIndex_)] = last;
    last->listIndex_ = c->listIndex_;
    colliders_.pop_back();
    c->listIndex_ = -1;
    c->registered_ = false;
    c->info_ = ObjectInfo{};
    structureDirty_ = true;
}

void PhysicsWorld::ColliderShapeChanged(Collider* c) {
    c->shapeDirty_ = true;
    if (c->registered_) MarkPending(c);
    structureDirty_ = true;
}

void PhysicsWorld::ColliderFilterChanged(Collider* c) {
    if (c->registered_) MarkPending(c);
    structureDirty_ = true;
}

void PhysicsWorld::MarkPending(Collider* c) {
    // The index doubles as the membership flag, -1 meaning not queued, so a collider that changes
    // several times between two syncs is resolved once.
    if (c->pendingIndex_ >= 0) return;
    c->pendingIndex_ = static_cast<int>(pending_.size());
    pending_.push_back(c);
}

void PhysicsWorld::MarkBodyDirty(Rigidbody* b) {
    // The flag and the queue are separate: RebuildBody clears shapeDirty_, and Sync skips a queued
    // body whose flag is already clear.
    b->shapeDirty_ = true;
    if (b->dirtyIndex_ >= 0) return;
    b->dirtyIndex_ = static_cast<int>(dirtyBodies_.size());
    dirtyBodies_.push_back(b);
}

void PhysicsWorld::DetachFromBody(Collider* c) {
    Rigidbody* b = c->body_;
    if (!b) return;
    auto& list = b->colliders_;
    const int i = c->bodyListIndex_;
    if (i >= 0 && static_cast<size_t>(i) < list.size() && list[static_cast<size_t>(i)] == c) {
        Collider* last = list.back();
        list[static_cast<size_t>(i)] = last;
        last->bodyListIndex_ = i;
        list.pop_back();
    }
    if (c->childIndex_ >= 0 && static_cast<size_t>(c->childIndex_) < b->compoundChildren_.size() &&
        b->compoundChildren_[static_cast<size_t>(c->childIndex_)] == c) {
        // Keep the index table valid until the rebuild; contacts with this child are dropped.
        b->compoundChildren_[static_cast<size_t>(c->childIndex_)] = nullptr;
        // The cached single collider must go as well, or contacts would still be credited to a
        // collider that left the body.
        if (b->info_.only == c) {
            b->info_.only = nullptr;
            b->info_.onlySerial = 0;
        }
    }
    c->body_ = nullptr;
    c->childIndex_ = -1;
    c->bodyListIndex_ = -1;
    // The body still has the old shape and mass. The rebuild takes this collider out of both.
    MarkBodyDirty(b);
}

void PhysicsWorld::ResolveNow(Collider* c) {
    // Syncs the whole world, not just this collider, because its pose may depend on a body that is
    // itself waiting.
    if (c->registered_ && c->pendingIndex_ >= 0) Sync(true);
}

bool PhysicsWorld::BuildColliderShape(Collider* c, const Vector3& scale, std::shared_ptr<btCollisionShape>& keepOld) {
    if (!c->shapeDirty_ && scale == c->shapeScale_ && c->shape_) return false;
    // Bullet objects hold raw pointers to their shapes. The old shape is handed to the caller, who
    // keeps it alive until setCollisionShape has replaced the pointer.
    keepOld = std::move(c->shape_);
    c->shape_ = c->BuildShape(scale);
    c->shapeScale_ = scale;
    c->shapeDirty_ = false;
    // True means that a build was tried. shape_ can still be null, so callers test it separately.
    return true;
}

void PhysicsWorld::ResolveAttach(Collider* c) {
    ++unattachedStamp_;  // it may have come, gone or moved to another parent
    Rigidbody* next = nullptr;
    if (!c->isController()) {
        next = c->GetComponentInParent<Rigidbody>();
        // A nearest body that is not in the world counts as no body, and the search does not go on
        // to one higher up. When that body joins, AddBody queues the colliders below it again.
        if (next && !next->inWorld_) next = nullptr;
    }
    if (next != c->body_) {
        DetachFromBody(c);
        if (next) {
            c->body_ = next;
            c->bodyListIndex_ = static_cast<int>(next->colliders_.size());
            next->colliders_.push_back(c);
        }
    }
    // The body is rebuilt even when the parent stayed the same, because a collider that moved
    // relative to it changes the compound and the mass.
    if (next) MarkBodyDirty(next);
    bool reached = false;
    // Measured only up to the body, so the body's own motion leaves the stamp alone and does not
    // queue its colliders each step.
    c->syncStamp_ = ChainStamp(c->transform(), next ? next->transform() : nullptr, reached);
    c->cachedLayer_ = c->gameObject()->layer();
    SetUnattached(c, next == nullptr);
    receiversDirty_ = true;
    // Attached solid colliders live in the body's compound (placed by the rebuild); the rest stand alone.
    const bool standalone = !next || c->isTrigger_;
    if (!standalone) {
        EnsureStandalone(c, false);
        UpdateColliderInfo(c);
        return;
    }
    // Comes before UpdateStandalone, which picks static or kinematic flags for a new object from
    // info_.
    UpdateColliderInfo(c);
    if (!next) UpdateStandalone(c);
    // A trigger on a body is placed once the body's rebuild knows its relative pose.
}

void PhysicsWorld::EnsureStandalone(Collider* c, bool wanted) {
    if (!wanted) {
        if (c->object_) {
            // The world keeps a raw pointer to the object, so it is taken out before it is
            // destroyed.
            if (c->inWorld_) world_->removeCollisionObject(c->object_.get());
            c->inWorld_ = false;
            c->object_.reset();
        }
        return;
    }
    // Creates the object but does not add it to the world. UpdateStandalone sets the pose first,
    // so the object enters the broadphase with the right bounds.
    if (c->object_ || !c->shape_) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(c->shape_.get());
    obj->setUserPointer(&c->info_);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= c->info_.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setFriction(c->material_.dynamicFriction);
    obj->setRestitution(c->material_.bounciness);
    c->object_ = std::move(obj);
}

void PhysicsWorld::UpdateStandalone(Collider* c) {
    Transform* t = c->transform();
    std::shared_ptr<btCollisionShape> old;
    // The old shape lives in a local until this method returns, which is after the object has been
    // switched to the new one.
    const bool rebuilt = BuildColliderShape(c, AbsScale(t->lossyScale()), old);
    if (!c->shape_) {
        EnsureStandalone(c, false);
        return;
    }
    btTransform pose;
    if (c->body_) {
        const Rigidbody* b = c->body_;
        // A trigger follows the simulated pose rather than the transform. The mass frame is taken
        // off first because relativePosition_ is measured from the body's origin.
        const btTransform origin = b->body_->getWorldTransform() * MassFrameOf(b, b->com_, b->principal_).inverse();
        pose = origin * ToBt(c->relativePosition_, c->relativeRotation_);
    } else {
        // A controller's capsule stays upright whatever the rotation of its transform.
        const Quaternion q = c->isController() ? Quaternion::identity : t->rotation();
        pose = ToBt(t->TransformPoint(c->shapeCenter()), q);
    }
    if (!c->object_) {
        EnsureStandalone(c, true);
        c->object_->setWorldTransform(pose);
        c->object_->setInterpolationWorldTransform(pose);
        world_->addCollisionObject(c->object_.get(), 1, -1);
        c->inWorld_ = true;
        c->object_->forceActivationState(c->info_.moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        return;
    }
    // Rebuilt here or by the body's rebuild (a trigger on a body whose scale changed).
    if (rebuilt || c->object_->getCollisionShape() != c->shape_.get()) {
        // Cached pairs hold collision algorithms chosen for the old kind of shape and contacts
        // measured on it. They are dropped so that Bullet builds them anew for the new shape.
        c->object_->setCollisionShape(c->shape_.get());
        if (c->object_->getBroadphaseHandle())
            world_->getPairCache()->cleanProxyFromPairs(c->object_->getBroadphaseHandle(), dispatcher_.get());
    }
    c->object_->setFriction(c->material_.dynamicFriction);
    c->object_->setRestitution(c->material_.bounciness);
    c->object_->setWorldTransform(pose);
    c->object_->setInterpolationWorldTransform(pose);
    if (c->inWorld_) world_->updateSingleAabb(c->object_.get());
}

void PhysicsWorld::PlaceController(CharacterController* c) {
    // A controller that is still pending or has no object yet is placed by the next Sync.
    if (!c->registered_ || c->pendingIndex_ >= 0 || !c->object_) return;
    UpdateStandalone(c);
    bool reached = false;
    // Taking the stamp marks the move as already handled; otherwise the next poll would queue the
    // controller and resolve it again.
    c->syncStamp_ = ChainStamp(c->transform(), nullptr, reached);
}

void PhysicsWorld::SetUnattached(Collider* c, bool unattached) {
    if (unattached == (c->unattachedIndex_ >= 0)) return;
    // The stamp makes the entries in bareBelow_ stale, so subtrees known to hold no free colliders
    // are searched again.
    ++unattachedStamp_;
    if (unattached) {
        c->unattachedIndex_ = static_cast<int>(unattached_.size());
        unattached_.push_back(c);
        // One object may carry several colliders, hence several entries under one key. Removal has
        // to find the entry of this very collider.
        unattachedOn_.emplace(c->gameObject(), c);
        if (c->isController()) controllers_.push_back(c);
        return;
    }
    Collider* last = unattached_.back();
    unattached_[static_cast<size_t>(c->unattachedIndex_)] = last;
    last->unattachedIndex_ = c->unattachedIndex_;
    unattached_.pop_back();
    c->unattachedIndex_ = -1;
    for (auto [it, end] = unattachedOn_.equal_range(c->gameObject()); it != end; ++it) {
        if (it->second != c) continue;
        unattachedOn_.erase(it);
        // The erase invalidated the iterator, so the loop must not go on to advance it.
        break;
    }
    // Not by isController(): the base destructor removes colliders too.
    if (!controllers_.empty()) std::erase(controllers_, c);
}

// Only called when some transform moved since the last sync. A body's colliders are looked at only
// when something below the body moved or came or went (its descendant stamp); colliders without a
// body by their world stamp.
void PhysicsWorld::PollColliders() {
    for (Rigidbody* b : bodies_) {
        const std::uint64_t below = b->transform()->descendantChangeStamp();
        if (below == b->descendantStamp_) continue;
        // Remembered before the colliders are checked: a change is looked at once, and the
        // colliders it concerns are queued.
        b->descendantStamp_ = below;
        const Transform* stop = b->transform();
        for (Collider* c : b->colliders_) {
            if (c->pendingIndex_ >= 0) continue;
            bool reached = false;
            const std::uint64_t s = ChainStamp(c->transform(), stop, reached);
            // A stamp that differs means something moved between body and collider. Not reaching
            // the body means the collider was moved out from under it and needs a new owner.
            if (s != c->syncStamp_ || !reached) MarkPending(c);
        }
    }
    // Colliders without a body: only those at or below a transform that changed (the journal), so a
    // query after one character moved does not look at every static collider of the level.
    const bool complete = Transform::TakeChanged(changedTransforms_);
    // An incomplete journal could miss a moved collider, so all unattached ones are compared by
    // stamp instead.
    if (!complete || pollAll_) {
        pollAll_ = false;
        for (Collider* c : unattached_) PollUnattached(c);
        return;
    }
    if (unattached_.empty()) return;
    // A subtree seen without unattached colliders stays so until a collider comes, goes or is
    // re-resolved (a reparented one is: its chain changed), which moves the stamp.
    if (bareBelow_.size() > 4096) bareBelow_.clear();
    std::vector<Transform*>& stack = pollStack_;
    for (Transform* changed : changedTransforms_) {
        PollUnattachedOn(changed->gameObject());
        auto bare = bareBelow_.find(changed);
        // A character with 60 bones and no free collider is walked once; after that its moves stop
        // here until some collider comes, goes or is resolved again.
        if (bare != bareBelow_.end() && bare->second == unattachedStamp_) continue;
        const std::uint64_t before = unattachedStamp_;
        bool found = false;
        stack.clear();
        for (int i = 0, n = changed->childCount(); i < n; ++i) stack.push_back(changed->GetChild(i));
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            found |= PollUnattachedOn(t->gameObject());
            for (int i = 0, n = t->childCount(); i < n; ++i) stack.push_back(t->GetChild(i));
        }
        // Stored only if the walk found nothing. The changed transform itself does not count, as
        // it is polled by its own call above.
        if (!found && unattachedStamp_ == before) bareBelow_[changed] = unattachedStamp_;
    }
    changedTransforms_.clear();
}

bool PhysicsWorld::PollUnattachedOn(const GameObject* go) {
    if (go->componentCount() < 2) return false;  // nothing but its transform
    bool any = false;
    for (auto [it, end] = unattachedOn_.equal_range(go); it != end; ++it) {
        PollUnattached(it->second);
        any = true;
    }
    return any;
}

void PhysicsWorld::PollUnattached(Collider* c) {
    // Colliders that are already queued are left alone, since resolving them takes a fresh stamp
    // anyway.
    if (!c->registered_ || c->unattachedIndex_ < 0 || c->pendingIndex_ >= 0) return;
    bool reached = false;
    if (ChainStamp(c->transform(), nullptr, reached) != c->syncStamp_) MarkPending(c);
}

void PhysicsWorld::PollLayers() {
    for (Collider* c : colliders_) {
        const int layer = c->gameObject()->layer();
        if (layer == c->cachedLayer_) continue;
        c->cachedLayer_ = layer;
        // A solid collider on a body affects the union of the body's layer bits; the others carry
        // their own bits. Both updates refresh the broadphase proxy when the bits have changed.
        if (c->body_ && !c->isTrigger_) {
            UpdateBodyFilter(c->body_);
        } else {
            UpdateColliderInfo(c);
        }
    }
    seenLayerStamp_ = GameObject::layerChangeStamp();
}

// Which objects would receive contact hooks, from the objects' hook masks: colliders moved between
// bodies or a receiving component came or went since the last look.
void PhysicsWorld::RefreshReceivers() {
    constexpr std::uint16_t kWanted = kHookCollisionAny | kHookTriggerAny;
    std::uint16_t any = 0;
    // Colliders go first because the bodies below collect their children's masks. With a stay hook
    // only on a wheel collider, the wheel, its body's object info and anyReceivers_ all end up
    // with the bit.
    for (Collider* c : colliders_) {
        const GameObject* go = c->gameObject();
        std::uint16_t m = go->hookMask();
        // Contacts of a collider are also heard by its body's object, so that mask is merged in.
        if (c->body_ && c->body_->gameObject() != go) m |= c->body_->gameObject()->hookMask();
        m &= kWanted;
        c->receivers_ = m;
        c->info_.receivers = m;
        any |= m;
    }
    for (Rigidbody* b : bodies_) {
        std::uint16_t m = b->gameObject()->hookMask() & kWanted;
        for (const Collider* c : b->compoundChildren_)
            if (c) m |= c->receivers_;
        b->info_.receivers = m;
        any |= m;
    }
    // Zero lets GatherContacts skip the manifolds altogether.
    anyReceivers_ = any;
    receiversDirty_ = false;
    seenHookStamp_ = GameObject::hookMaskStamp();
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsWorld::AddBody(Rigidbody* b) {
    if (b->inWorld_) return;
    Transform* t = b->transform();
    // The Bullet body survives RemoveBody and is reused when the component comes back. It gets no
    // motion state; poses travel through SyncBodies and WriteBackBody instead.
    if (!b->body_) {
        const btVector3 inertia = ToBt(b->unitInertia_ * b->mass_);
        btRigidBody::btRigidBodyConstructionInfo ci(b->mass_, nullptr, emptyShape_.get(), inertia);
        b->body_ = std::make_unique<btRigidBody>(ci);
        b->shape_ = emptyShape_;
        b->body_->setSleepingThresholds(0.1f, 0.1f);
    }
    btRigidBody* rb = b->body_.get();
    rb->setUserPointer(&b->info_);
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    const btTransform pose = ToBt(t->position(), t->rotation()) * ToBt(b->com_, b->principal_);
    rb->setCenterOfMassTransform(pose);
    b->lastScale_ = t->lossyScale();
    b->inWorld_ = true;
    b->listIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(b);
    // The filter info must be filled before ReAddBody puts the body into the broadphase, where
    // pairs are tested against it.
    UpdateBodyFilter(b);
    ReAddBody(b);
    // RemoveBody stores the velocities here, so a body taken out while moving at 3 along x goes on
    // at 3 when it returns.
    rb->setLinearVelocity(ToBt(b->pendingVelocity_));
    rb->setAngularVelocity(ToBt(b->pendingAngularVelocity_));
    bool reached = false;
    b->syncStamp_ = ChainStamp(t, nullptr, reached);
    MarkBodyDirty(b);
    // Colliders below may have been standing alone or attached to a body higher up; each looks for
    // its nearest body again.
    for (Collider* c : b->GetComponentsInChildren<Collider>())
        if (c->registered_) MarkPending(c);
    // Joints wait for both ends to be live, so one that is owned by this body or connected to it
    // gets another try.
    for (ConfigurableJoint* j : joints_)
        if (j->gameObject() == b->gameObject() || j->connectedBody_.get() == b) j->rebuild_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
    if (!b->inWorld_) return;
    btRigidBody* rb = b->body_.get();
    // Works on a copy, because RemoveConstraint erases the joint from b->joints_ while the loop
    // runs.
    const std::vector<ConfigurableJoint*> joints = b->joints_;
    for (ConfigurableJoint* j : joints) {
        RemoveConstraint(j);
        // The joint stays registered and is built again once its bodies are back.
        j->rebuild_ = true;
    }
    b->pendingVelocity_ = FromBt(rb->getLinearVelocity());
    b->pendingAngularVelocity_ = FromBt(rb->getAngularVelocity());
    world_->removeRigidBody(rb);
    b->inWorld_ = false;
    Rigidbody* last = bodies_.back();
    bodies_[static_cast<size_t>(b->listIndex_)] = last;
    last->listIndex_ = b->listIndex_;
    bodies_.pop_back();
    b->listIndex_ = -1;
    if (b->inMoveList_) {
        std::erase(moveBodies_, b);
        b->inMoveList_ = false;
    }
    receiversDirty_ = true;
    if (b->dirtyIndex_ >= 0) {
        Rigidbody* lastDirty = dirtyBodies_.back();
        dirtyBodies_[static_cast<size_t>(b->dirtyIndex_)] = lastDirty;
        lastDirty->dirtyIndex_ = b->dirtyIndex_;
        dirtyBodies_.pop_back();
        b->dirtyIndex_ = -1;
    }
    const std::vector<Collider*> colliders = b->colliders_;
    for (Collider* c : colliders) {
        c->body_ = nullptr;
        c->childIndex_ = -1;
        c->bodyListIndex_ = -1;
        // In the next Sync they attach to another body above them or become standalone objects.
        if (c->registered_) MarkPending(c);
    }
    b->colliders_.clear();
    b->compoundChildren_.clear();
    // The Bullet body lives on, so it must not keep a pointer to a shape that is released with
    // b->shape_.
    rb->setCollisionShape(emptyShape_.get());
    b->shape_ = emptyShape_;
    if (b->info_.childFilter) --childFilterBodies_;
    b->info_ = ObjectInfo{};
    structureDirty_ = true;
}

void PhysicsWorld::BodyShapeChanged(Rigidbody* b) {
    if (b->inWorld_) MarkBodyDirty(b);
    structureDirty_ = true;
}

// Applies kinematic, gravity and collision flags by taking the body (and its joints) out of the
// world and putting it back: Bullet caches them at insertion.
void PhysicsWorld::ReAddBody(Rigidbody* b) {
    btRigidBody* rb = b->body_.get();
    std::vector<ConfigurableJoint*> joints;
    if (rb->isInWorld()) {
        // A constraint must not stay in the world while one of its bodies is out of it. Only those
        // that were in the world are remembered and put back at the end.
        for (ConfigurableJoint* j : b->joints_) {
            if (j->inWorld_) {
                world_->removeConstraint(j->constraint_.get());
                j->inWorld_ = false;
                joints.push_back(j);
            }
        }
        world_->removeRigidBody(rb);
    }
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b->isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb->setCollisionFlags(flags);
    // Flags and mass are settled before addRigidBody, which looks at them to tell static bodies
    // from moving ones.
    b->ApplyMassProps();
    // The flag stops Bullet from writing the world's gravity into the body on insertion or when
    // the world's gravity changes. setFlags replaces the whole set of flags, not just this bit.
    rb->setFlags(b->useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(rb, 1, -1);
    rb->setGravity(b->useGravity_ && !b->isKinematic_ ? ToBt(gravity_) : btVector3(0, 0, 0));
    if (b->isKinematic_) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because a body that was kinematic is in DISABLE_DEACTIVATION, which the plain
        // setter would keep, and it could then not fall asleep.
        rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
    }
    b->ApplyDamping(Time::fixedDeltaTime());
    for (ConfigurableJoint* j : joints) AddConstraint(j);
}

void PhysicsWorld::BodyFlagsChanged(Rigidbody* b) {
    if (!b->inWorld_) return;
    UpdateBodyFilter(b);
    ReAddBody(b);
    // Triggers on the body copy detectCollisions_ into their own info, so they are updated too.
    for (Collider* c : b->colliders_) UpdateColliderInfo(c);
}

void PhysicsWorld::NoteMoveTarget(Rigidbody* b) {
    if (b->inMoveList_) return;
    b->inMoveList_ = true;
    moveBodies_.push_back(b);
}

// Only called when some transform moved since the last sync: bodies whose transforms code moved
// are teleported there.
void PhysicsWorld::SyncBodies() {
    for (Rigidbody* b : bodies_) {
        // A pending move target wins over a transform edited in the same interval, and
        // WriteBackBody later overwrites that edit.
        if (b->hasMoveTarget_) continue;  // moves by its target instead
        Transform* t = b->transform();
        bool reached = false;
        const std::uint64_t s = ChainStamp(t, nullptr, reached);
        if (s == b->syncStamp_) continue;
        b->syncStamp_ = s;
        btRigidBody* rb = b->body_.get();
        rb->setCenterOfMassTransform(ToBt(t->position(), t->rotation()) * ToBt(b->com_, b->principal_));
        // A sleeping body moved by code may now hang in the air, so it is woken to let it fall.
        if (!b->isKinematic_) rb->activate(true);
        if (rb->getBroadphaseHandle()) world_->updateSingleAabb(rb);
        const Vector3 scale = t->lossyScale();
        if (scale != b->lastScale_) {
            // Child shapes are built with the world scale, so a change of scale needs a rebuild
            // while a plain move does not.
            b->lastScale_ = scale;
            MarkBodyDirty(b);
        }
        PlaceBodyTriggers(b);
    }
}

void PhysicsWorld::SyncMoveTargets() {
    for (Rigidbody* b : moveBodies_) {
        // A body may have lost its target or left the world after it was listed. The list itself
        // is emptied in WriteBackBodies.
        if (!b->hasMoveTarget_ || !b->inWorld_) continue;
        // Kinematic move: Bullet derives the velocity from the previous pose during the step.
        b->body_->setWorldTransform(ToBt(b->movePosition_, b->moveRotation_) * ToBt(b->com_, b->principal_));
        PlaceBodyTriggers(b);
    }
}

void PhysicsWorld::RebuildBody(Rigidbody* b) {
    btRigidBody* rb = b->body_.get();
    Transform* bt = b->transform();
    const Vector3 op = bt->position();
    const Quaternion oq = bt->rotation();
    // Relative poses are in the body's unscaled frame, since scale is already built into the
    // shapes. An unrotated body at (10, 0, 0) with a collider centre at (12, 0, 0) gives (2, 0,
    // 0).
    const Quaternion inv = Quaternion::Inverse(oq);

    static thread_local std::vector<MassElement> elements;
    elements.clear();
    std::vector<std::shared_ptr<btCollisionShape>> keep;
    // Triggers' own objects still hold their old shapes until UpdateStandalone below.
    std::vector<std::shared_ptr<btCollisionShape>> retired;
    b->compoundChildren_.clear();
    for (Collider* c : b->colliders_) {
        Transform* ct = c->transform();
        std::shared_ptr<btCollisionShape> old;
        BuildColliderShape(c, AbsScale(ct->lossyScale()), old);
        if (old) retired.push_back(std::move(old));
        c->relativePosition_ = inv * (ct->TransformPoint(c->shapeCenter()) - op);
        c->relativeRotation_ = (inv * ct->rotation()).normalized();
        bool reached = false;
        c->syncStamp_ = ChainStamp(ct, bt, reached);
        c->childIndex_ = -1;
        // Triggers have their shape and relative pose by now, but add neither mass nor a child to
        // the compound.
        if (c->isTrigger_ || !c->shape_) continue;
        if (!c->canBeDynamic()) {
            if (!c->loggedStaticMesh_) {
                Debug::LogError("MeshCollider on \"" + c->name() +
                                "\": a non-convex mesh cannot move with a Rigidbody; it is left out");
                c->loggedStaticMesh_ = true;
            }
            continue;
        }
        // The index is the position in compoundChildren_, and the children are added to the
        // compound in that same order. ColliderOf relies on this to turn Bullet's child index back
        // into a collider.
        c->childIndex_ = static_cast<int>(b->compoundChildren_.size());
        b->compoundChildren_.push_back(c);
        keep.push_back(c->shape_);
        MassElement e = c->MassModel(c->shapeScale_);
        // The element comes in the collider's own frame and is carried into the body's frame,
        // where ComputeMassFrame can combine the parts.
        e.position = c->relativePosition_ + c->relativeRotation_ * e.position;
        e.rotation = c->relativeRotation_ * e.rotation;
        elements.push_back(e);
    }

    // Computed for a total mass of 1 and scaled by mass_ later. An inertia of 0.4 here becomes 2
    // for a body of mass 5, so the shapes need not be looked at again when only the mass changes.
    const MassFrame mf = ComputeMassFrame(elements, 1.0f, b->userCenterOfMass_);
    const btTransform oldFrame = ToBt(b->com_, b->principal_);
    b->com_ = mf.centerOfMass;
    b->principal_ = mf.inertiaRotation;
    // Compared exactly: the flag only lets WriteBackBody skip a multiplication, so a near miss
    // costs time and not accuracy.
    b->massFrameIdentity_ = b->com_.x == 0 && b->com_.y == 0 && b->com_.z == 0 && b->principal_.x == 0 &&
                            b->principal_.y == 0 && b->principal_.z == 0 && b->principal_.w == 1;
    b->unitInertia_ = mf.inertia;
    const btTransform massFrame = ToBt(b->com_, b->principal_);
    // Bullet expects shapes around the centre of mass with principal axes, so child poses are
    // converted from the origin frame to the mass frame.
    const btTransform invFrame = massFrame.inverse();

    std::shared_ptr<btCollisionShape> shape;
    const auto centred = [&](const Collider* c) {
        const btTransform t = invFrame * ToBt(c->relativePosition_, c->relativeRotation_);
        // Squared length 1e-12 is an offset of one millionth. |w| near 1 means no rotation, and
        // the absolute value accepts -1 as well, since q and -q are equal rotations.
        return t.getOrigin().length2() < 1e-12f && std::abs(std::abs(float(t.getRotation().w())) - 1.0f) < 1e-6f;
    };
    if (b->compoundChildren_.empty()) {
        shape = emptyShape_;
    } else if (b->compoundChildren_.size() == 1 && centred(b->compoundChildren_[0])) {
        // One collider on the centre of mass: its own shape, no compound around it.
        shape = b->compoundChildren_[0]->shape_;
    } else {
        auto* compound = new btCompoundShape(true, static_cast<int>(b->compoundChildren_.size()));
        for (Collider* c : b->compoundChildren_)
            compound->addChildShape(invFrame * ToBt(c->relativePosition_, c->relativeRotation_), c->shape_.get());
        // The compound keeps its children's shapes alive.
        shape = std::shared_ptr<btCollisionShape>(compound, [kept = std::move(keep)](btCollisionShape* s) { delete s; });
    }

    // The origin stays where it is; the centre of mass moves under it, carrying the velocity of its
    // new place on the body.
    const btVector3 oldCom = rb->getCenterOfMassPosition();
    (void)oldFrame;
    const btTransform originWorld = ToBt(op, oq);
    const btTransform newPose = originWorld * massFrame;
    const btVector3 w = rb->getAngularVelocity();
    // The velocity at the new centre of mass is v + ω × offset. Spinning at (0, 0, 2) with the
    // centre moved by (1, 0, 0) adds (0, 2, 0), so the points of the body keep their speed through
    // the rebuild.
    const btVector3 v = rb->getLinearVelocity() + w.cross(newPose.getOrigin() - oldCom);
    // Bullet gets the new pointer before b->shape_ lets go of the old shape, so it does not point
    // at freed memory in between.
    rb->setCollisionShape(shape.get());
    b->shape_ = std::move(shape);
    rb->setCenterOfMassTransform(newPose);
    b->ApplyMassProps();
    if (!b->isKinematic_) {
        rb->setLinearVelocity(v);
        rb->setAngularVelocity(w);
    }
    if (rb->getBroadphaseHandle()) {
        world_->updateSingleAabb(rb);
        world_->getPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(), dispatcher_.get());
    }
    // Needs the finished child list, from which it takes the layer bits and the single collider.
    UpdateBodyFilter(b);
    for (Collider* c : b->colliders_) {
        if (!c->isTrigger_) continue;
        UpdateColliderInfo(c);
        // Waits until here because a trigger's pose is worked out from the new Bullet pose and
        // mass frame.
        UpdateStandalone(c);
    }
    // Joint frames are handed to Bullet relative to the mass frame, which may have moved;
    // SyncJoints applies them again.
    for (ConfigurableJoint* j : b->joints_) j->framesDirty_ = true;
    b->shapeDirty_ = false;
    receiversDirty_ = true;
    if (!b->isKinematic_) rb->activate(true);
}

// Triggers on a body are separate objects that follow it; placed whenever the body's pose changes.
void PhysicsWorld::PlaceBodyTriggers(Rigidbody* b) {
    // Equal counts mean that each collider is a solid child, so there is no trigger to place. A
    // mesh left out of the compound makes the counts differ and only costs the loop.
    if (b->colliders_.size() == b->compoundChildren_.size()) return;
    const btTransform origin = b->body_->getWorldTransform() * ToBt(b->com_, b->principal_).inverse();
    for (Collider* c : b->colliders_) {
        if (!c->isTrigger_ || !c->inWorld_) continue;
        const btTransform pose = origin * ToBt(c->relativePosition_, c->relativeRotation_);
        c->object_->setWorldTransform(pose);
        world_->updateSingleAabb(c->object_.get());
    }
}

void PhysicsWorld::WriteBackBody(Rigidbody* b) {
    btRigidBody* rb = b->body_.get();
    btTransform origin = rb->getWorldTransform();
    // Bullet's pose is that of the mass frame; the transform wants the origin. With an identity
    // mass frame the two are the same.
    if (!b->massFrameIdentity_) origin = origin * ToBt(b->com_, b->principal_).inverse();
    Transform* t = b->transform();
    // Our own write moves nothing below the body relative to it: when nothing else had moved there,
    // its colliders stay checked.
    const bool belowChecked = t->descendantChangeStamp() == b->descendantStamp_;
    t->SetPositionAndRotation(FromBt(origin.getOrigin()), FromBt(origin.getRotation()));
    if (belowChecked) b->descendantStamp_ = t->descendantChangeStamp();
    bool reached = false;
    // Taking the stamp after the write keeps SyncBodies from reading it as an edit by code, which
    // would teleport and wake the body on the next sync.
    b->syncStamp_ = ChainStamp(t, nullptr, reached);
    PlaceBodyTriggers(b);
}

// Poses go back to transforms only for bodies that moved: awake ones, the ones that fell asleep in
// this step, and kinematic ones that had a move target.
void PhysicsWorld::WriteBackBodies() {
    for (Rigidbody* b : moveBodies_) {
        // Cleared before the tests below, so that entries skipped here can be listed again later.
        b->inMoveList_ = false;
        if (!b->hasMoveTarget_ || !b->inWorld_) continue;
        b->hasMoveTarget_ = false;
        b->awakeLastStep_ = b->body_->getActivationState() != ISLAND_SLEEPING;
        WriteBackBody(b);
    }
    moveBodies_.clear();
    for (Rigidbody* b : bodies_) {
        if (b->isKinematic_) continue;
        btRigidBody* rb = b->body_.get();
        const bool awake = rb->getActivationState() != ISLAND_SLEEPING;
        // A body that fell asleep in this step still has awakeLastStep_ set and is written one
        // last time; after that it is skipped until it wakes.
        if (!awake && !b->awakeLastStep_) continue;
        b->awakeLastStep_ = awake;
        if (awake) {
            const btVector3 w = rb->getAngularVelocity();
            const btScalar len2 = w.length2();
            const btScalar max = b->maxAngularVelocity_;
            // Scales the spin down and keeps its axis: a limit of 7 and a speed of 14 halve the
            // vector. The test for a positive length avoids a division by zero.
            if (len2 > max * max && len2 > 0) rb->setAngularVelocity(w * (max / std::sqrt(len2)));
        }
        WriteBackBody(b);
    }
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsWorld::AddJoint(ConfigurableJoint* j) {
    if (j->registered_) return;
    j->registered_ = true;
    j->listIndex_ = static_cast<int>(joints_.size());
    joints_.push_back(j);
    j->rebuild_ = true;
    structureDirty_ = true;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint* j) {
    if (!j->registered_) return;
    RemoveConstraint(j);
    ConfigurableJoint* last = joints_.back();
    joints_[static_cast<size_t>(j->listIndex_)] = last;
    last->listIndex_ = j->listIndex_;
    joints_.pop_back();
    j->listIndex_ = -1;
    j->registered_ = false;
}

void PhysicsWorld::AddConstraint(ConfigurableJoint* j) {
    if (!j->constraint_ || j->inWorld_) return;
    // Bullet's second argument turns collisions between the linked bodies off, the opposite of
    // enableCollision_, hence the negation.
    world_->addConstraint(j->constraint_.get(), !j->enableCollision_);
    j->inWorld_ = true;
    // Bullet takes the setting only when the constraint is added. SyncJoints compares this copy
    // with the current wish to know when to add it again.
    j->addedWithCollision_ = j->enableCollision_;
    // Pairs filtered out (or in) before must be looked at again.
    RefreshProxy(j->ownerBody_->body_.get());
}

void PhysicsWorld::RemoveConstraint(ConfigurableJoint* j) {
    if (!j->constraint_) return;
    if (j->inWorld_) world_->removeConstraint(j->constraint_.get());
    j->inWorld_ = false;
    // These are the bodies the constraint was built with. connectedBody_ may point elsewhere by
    // now, and the old partner's list must still be cleaned up.
    for (Rigidbody* b : {j->ownerBody_, j->builtConnected_}) {
        if (!b) continue;
        auto& list = b->joints_;
        list.erase(std::remove(list.begin(), list.end(), j), list.end());
        // A body that slept while held by the joint has to wake, or it would stay hanging.
        if (b->inWorld_ && !b->isKinematic_) b->body_->activate(true);
    }
    // Destroyed only after the world has let go of it, as the world holds a raw pointer.
    j->constraint_.reset();
    j->ownerBody_ = nullptr;
    j->builtConnected_ = nullptr;
}

void PhysicsWorld::BuildJoint(ConfigurableJoint* j) {
    RemoveConstraint(j);
    Rigidbody* own = j->GetComponent<Rigidbody>();
    // rebuild_ stays true on this return, so each SyncJoints tries again until the body is in the
    // world.
    if (!own || !own->inWorld_) return;  // waits for its body
    Rigidbody* conn = j->connectedBody_.get();
    // A joint that had a connected body and finds none now has lost it. It is then anchored to the
    // world at the present position of its anchor.
    const bool connectedGone = !conn && j->hadConnectedBody_;
    if (conn && !conn->inWorld_) return;  // waits for the connected body to be live
    if (conn == own) {
        Debug::LogError("ConfigurableJoint on \"" + j->name() + "\" is connected to its own body");
        // Clearing the flag keeps the error from being logged again on every sync.
        j->rebuild_ = false;
        return;
    }
    if (connectedGone) j->connectedBody_ = nullptr;
    // The frames below are relative to the mass frames, so both bodies must be up to date.
    if (own->dirtyIndex_ >= 0) RebuildBody(own);
    if (conn && conn->dirtyIndex_ >= 0) RebuildBody(conn);

    Transform* ot = own->transform();
    const Vector3 anchorWorld = ot->TransformPoint(j->anchor_);
    const Quaternion ownRot = ot->rotation();
    const Quaternion basis = JointBasis(j->axis_, j->secondaryAxis_);
    const Quaternion frameWorld = ownRot * basis;
    // Kept as an unscaled offset, because Bullet's bodies have no scale. For an anchor of (1, 0,
    // 0) on an unrotated body of scale 2 this is (2, 0, 0).
    j->ownFramePosition_ = Quaternion::Inverse(ownRot) * (anchorWorld - ot->position());
    j->ownFrameRotation_ = basis;
    if (conn) {
        Transform* ct = conn->transform();
        if (j->autoConfigureConnectedAnchor_ || connectedGone) j->connectedAnchor_ = ct->InverseTransformPoint(anchorWorld);
        const Quaternion cInv = Quaternion::Inverse(ct->rotation());
        j->connectedFramePosition_ = cInv * (ct->TransformPoint(j->connectedAnchor_) - ct->position());
        // Both frames have the same orientation in the world at this moment, so the pose at
        // building time is the joint's zero angle.
        j->connectedFrameRotation_ = (cInv * frameWorld).normalized();
    } else {
        // Without a connected body the connected anchor is a point in world space.
        if (j->autoConfigureConnectedAnchor_ || connectedGone) j->connectedAnchor_ = anchorWorld;
        j->connectedFramePosition_ = j->connectedAnchor_;
        j->connectedFrameRotation_ = frameWorld;
    }
    const RotateOrder order = PickRotateOrder(&j->motion_[3]);
    j->rotateOrder_ = order;
    btRigidBody& a = conn ? *conn->body_ : btTypedConstraint::getFixedBody();
    btTransform frameA = ToBt(j->connectedFramePosition_, j->connectedFrameRotation_);
    if (conn) frameA = ToBt(conn->com_, conn->principal_).inverse() * frameA;
    const btTransform frameB = ToBt(own->com_, own->principal_).inverse() * ToBt(j->ownFramePosition_, j->ownFrameRotation_);
    // The connected side is body A and the joint's own body is B. The sign changes in
    // ApplyJointLimits and UpdateDrives follow from this order.
    j->constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(a, *own->body_, frameA, frameB, order);
    // Chains of joints converge slowly in the iterative solver: joints get more iterations than
    // contacts, and correct their positional error faster.
    j->constraint_->setOverrideNumSolverIterations(kJointIterations);
    for (int axis = 0; axis < 6; ++axis) j->constraint_->setParam(BT_CONSTRAINT_STOP_ERP, kJointStopErp, axis);
    j->ownerBody_ = own;
    j->builtConnected_ = conn;
    own->joints_.push_back(j);
    if (conn) conn->joints_.push_back(j);
    j->hadConnectedBody_ = conn != nullptr;
    j->rebuild_ = false;
    j->framesDirty_ = false;
    j->limitsDirty_ = true;
    // Limits are in place before the constraint enters the world.
    ApplyJointLimits(j);
    AddConstraint(j);
    own->Wake();
    if (conn) conn->Wake();
}

void PhysicsWorld::ApplyJointFrames(ConfigurableJoint* j) {
    Rigidbody* own = j->ownerBody_;
    Rigidbody* conn = j->builtConnected_;
    btTransform frameA = ToBt(j->connectedFramePosition_, j->connectedFrameRotation_);
    if (conn) frameA = ToBt(conn->com_, conn->principal_).inverse() * frameA;
    const btTransform frameB = ToBt(own->com_, own->principal_).inverse() * ToBt(j->ownFramePosition_, j->ownFrameRotation_);
    // The stored frames are relative to the body origins and do not change when the mass frame
    // does, so the joint keeps its zero pose through a rebuild of either body.
    j->constraint_->setFrames(frameA, frameB);
    j->framesDirty_ = false;
}

void PhysicsWorld::ApplyJointLimits(ConfigurableJoint* j) {
    btGeneric6DofSpring2Constraint* c = j->constraint_.get();
    constexpr float kDeg = 3.14159265358979f / 180.0f;
    const float radius = std::abs(j->linearLimit_.limit);
    const bool soft = j->linearLimitSpring_.spring > 0;
    // Bullet reads a lower limit equal to the upper one as locked, and a lower one above the upper
    // as free, hence (0, 0) and (1, -1).
    for (int i = 0; i < 3; ++i) {
        c->enableSpring(i, false);
        switch (j->motion_[i]) {
            case ConfigurableJointMotion::Locked: c->setLimit(i, 0, 0); break;
            case ConfigurableJointMotion::Free: c->setLimit(i, 1, -1); break;
            case ConfigurableJointMotion::Limited:
                if (soft) {
                    // Free along the axis; a spring whose rest point follows the body inside the
                    // limit (UpdateDrives) pulls only beyond it.
                    c->setLimit(i, 1, -1);
                    c->enableSpring(i, true);
                    c->setStiffness(i, j->linearLimitSpring_.spring, false);
                    c->setDamping(i, j->linearLimitSpring_.damper, false);
                } else {
                    c->setLimit(i, -radius, radius);
                    c->setBounce(i, j->linearLimit_.bounciness);
                }
                break;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int axis = 3 + i;
        switch (j->motion_[axis]) {
            case ConfigurableJointMotion::Locked: c->setLimit(axis, 0, 0); break;
            case ConfigurableJointMotion::Free: c->setLimit(axis, 1, -1); break;
            case ConfigurableJointMotion::Limited: {
                float lo, hi, bounce;
                // X has separate low and high limits while Y and Z are symmetric. An X range of
                // -20 to 60 degrees reaches Bullet as -60 to 20.
                if (i == 0) {
                    lo = j->lowAngularXLimit_.limit;
                    hi = j->highAngularXLimit_.limit;
                    bounce = std::max(j->lowAngularXLimit_.bounciness, j->highAngularXLimit_.bounciness);
                } else {
                    const SoftJointLimit& l = i == 1 ? j->angularYLimit_ : j->angularZLimit_;
                    lo = -std::abs(l.limit);
                    hi = std::abs(l.limit);
                    bounce = l.bounciness;
                }
                if (lo > hi) std::swap(lo, hi);
                // Bullet's angles run opposite to ours.
                c->setLimitReversed(axis, lo * kDeg, hi * kDeg);
                c->setBounce(axis, bounce);
                break;
            }
        }
        // Motors start off here; UpdateDrives turns them on in each step that needs them.
        c->getRotationalLimitMotor(i)->m_enableMotor = false;
    }
    j->limitsDirty_ = false;
}

void PhysicsWorld::SyncJoints() {
    for (size_t i = 0; i < joints_.size(); ++i) {
        ConfigurableJoint* j = joints_[i];
        // The rotation order is chosen when the constraint is created, so a change of motion that
        // shifts the middle axis calls for a new constraint rather than new limits.
        if (j->constraint_ && PickRotateOrder(&j->motion_[3]) != j->rotateOrder_) j->rebuild_ = true;
        if (j->rebuild_) {
            BuildJoint(j);
            continue;
        }
        if (!j->constraint_) continue;
        if (j->framesDirty_) ApplyJointFrames(j);
        if (j->limitsDirty_) {
            ApplyJointLimits(j);
            // Sleeping bodies would not respond to the new limits.
            j->ownerBody_->Wake();
            if (j->builtConnected_) j->builtConnected_->Wake();
        }
        if (j->inWorld_ && j->addedWithCollision_ != j->enableCollision_) {
            world_->removeConstraint(j->constraint_.get());
            j->inWorld_ = false;
            AddConstraint(j);
        }
    }
}

void PhysicsWorld::UpdateDrives(float dt) {
    for (ConfigurableJoint* j : joints_) {
        if (!j->inWorld_) continue;
        btGeneric6DofSpring2Constraint* c = j->constraint_.get();
        bool driven = false, soft = false;
        for (int i = 0; i < 3; ++i) {
            const JointDrive& d = i == 0 ? j->angularXDrive_ : j->angularYZDrive_;
            // A drive with neither spring nor damper, or on a locked axis, does nothing. Its motor
            // is switched off here, so one left on by an earlier step stops pushing.
            if (j->motion_[3 + i] != ConfigurableJointMotion::Locked && (d.positionSpring > 0 || d.positionDamper > 0))
                driven = true;
            else
                c->getRotationalLimitMotor(i)->m_enableMotor = false;
            if (j->motion_[i] == ConfigurableJointMotion::Limited && j->linearLimitSpring_.spring > 0) soft = true;
        }
        if (!driven && !soft) continue;
        // Bodies may have been moved since the last solve, so the axes, angles and pivot offsets
        // read below are computed afresh from their current poses.
        c->calculateTransforms();
        if (soft) {
            const float radius = std::abs(j->linearLimit_.limit);
            for (int i = 0; i < 3; ++i) {
                if (j->motion_[i] != ConfigurableJointMotion::Limited) continue;
                const float x = c->getRelativePivotPosition(i);
                // With a radius of 0.5, an offset of 0.3 puts the rest point at 0.3 and the spring
                // is slack; an offset of 0.8 puts it at 0.5 and the spring pulls back over 0.3.
                c->setEquilibriumPoint(i, std::clamp(x, -radius, radius));
            }
        }
        if (!driven) continue;
        const btRigidBody& a = c->getRigidBodyA();
        const btRigidBody& b = c->getRigidBodyB();
        for (int i = 0; i < 3; ++i) {
            if (j->motion_[3 + i] == ConfigurableJointMotion::Locked) continue;
            const JointDrive& d = i == 0 ? j->angularXDrive_ : j->angularYZDrive_;
            if (!(d.positionSpring > 0 || d.positionDamper > 0)) continue;
            const btVector3 ax = c->getAxis(i);
            // The bodies' resistance to turning against each other about this axis: inverse
            // inertias add up, so 0.5 and 0.5 give an inertia of 1. A kinematic or fixed side adds
            // zero.
            const float invI = float(ax.dot(a.getInvInertiaTensorWorld() * ax) + ax.dot(b.getInvInertiaTensorWorld() * ax));
            btRotationalLimitMotor2* motor = c->getRotationalLimitMotor(i);
            // Zero means that neither side can turn about the axis, and dividing by it below would
            // give infinity. The negated test also catches NaN.
            if (!(invI > 0)) {
                motor->m_enableMotor = false;
                continue;
            }
            DriveAxisState s;
            s.inertia = 1.0f / invI;
            s.angle = -float(c->getAngle(i));  // Bullet measures the connected side against the own body
            // Rate of the own body relative to the connected one, which matches the sign of the
            // negated angle above.
            s.velocity = float((b.getAngularVelocity() - a.getAngularVelocity()).dot(ax));
            s.targetAngle = TwistAngle(j->targetRotation_, i);
            s.targetVelocity = j->targetAngularVelocity_[i];
            s.spring = d.positionSpring;
            s.damper = d.positionDamper;
            s.maximumForce = d.maximumForce;
            s.step = dt;
            const DriveMotorSetting m = SolveDriveMotor(s);
            motor->m_enableMotor = m.enabled;
            // The motor row drives (ωA − ωB)·axis, the opposite of our angle's rate.
            motor->m_targetVelocity = -m.targetVelocity;
            motor->m_maxMotorForce = m.maxMotorForce;
        }
    }
}

void PhysicsWorld::ProjectJoints() {
    // Corrects what the solver left over by moving the joint's own body; the connected one stays
    // put. Poses are read from Bullet, so a joint later in the list sees the corrections made by
    // those before it, which helps chains listed from their root outwards.
    for (ConfigurableJoint* j : joints_) {
        if (!j->inWorld_ || j->projectionMode_ == JointProjectionMode::None) continue;
        Rigidbody* own = j->ownerBody_;
        if (own->isKinematic_) continue;
        Rigidbody* conn = j->builtConnected_;
        btRigidBody* rb = own->body_.get();
        const btTransform ownOrigin = rb->getWorldTransform() * ToBt(own->com_, own->principal_).inverse();
        btTransform connFrame = ToBt(j->connectedFramePosition_, j->connectedFrameRotation_);
        if (conn) connFrame = conn->body_->getWorldTransform() * ToBt(conn->com_, conn->principal_).inverse() * connFrame;
        ProjectionInput in;
        in.owner = {FromBt(ownOrigin.getOrigin()), FromBt(ownOrigin.getRotation())};
        in.ownerAnchor = j->ownFramePosition_;
        in.connectedFrame = {FromBt(connFrame.getOrigin()), FromBt(connFrame.getRotation())};
        in.ownerToFrame = Quaternion::Inverse(j->ownFrameRotation_);
        for (int i = 0; i < 3; ++i) {
            in.linearLocked[i] = j->motion_[i] == ConfigurableJointMotion::Locked;
            in.linearLimited[i] = j->motion_[i] == ConfigurableJointMotion::Limited;
        }
        in.linearLimit = j->linearLimit_.limit;
        // Set only if all three angles are locked; a joint that may turn about one axis is not
        // reported as angularly locked.
        in.angularLocked = j->motion_[3] == ConfigurableJointMotion::Locked &&
                           j->motion_[4] == ConfigurableJointMotion::Locked &&
                           j->motion_[5] == ConfigurableJointMotion::Locked;
        in.rotation = j->projectionMode_ == JointProjectionMode::PositionAndRotation;
        in.distance = j->projectionDistance_;
        in.angle = j->projectionAngle_;
        const auto fixed = ProjectJoint(in);
        if (!fixed) continue;
        // The Bullet pose and the transform are written together, with the same stamp handling as
        // in WriteBackBody, so the next sync does not see an edit by code.
        rb->setCenterOfMassTransform(ToBt(fixed->position, fixed->rotation) * ToBt(own->com_, own->principal_));
        Transform* t = own->transform();
        const bool belowChecked = t->descendantChangeStamp() == own->descendantStamp_;
        t->SetPositionAndRotation(fixed->position, fixed->rotation);
        if (belowChecked) own->descendantStamp_ = t->descendantChangeStamp();
        bool reached = false;
        own->syncStamp_ = ChainStamp(t, nullptr, reached);
        PlaceBodyTriggers(own);
    }
}

// ---------------------------------------------------------------------------------------------
// Sync and step

void PhysicsWorld::Sync(bool force) {
    // Read before anything is written, since the writes made further down move the counter too.
    const std::uint64_t now = Transform::currentChangeStamp();
    const bool moved = now != lastSyncStamp_;
    const bool layers = GameObject::layerChangeStamp() != seenLayerStamp_;
    // This test makes it cheap to call when nothing has changed. Anything queued or flagged leads
    // to the full pass.
    if (!force && !moved && !layers && !structureDirty_ && pending_.empty() && dirtyBodies_.empty() &&
        moveBodies_.empty())
        return;
    // Transforms are looked at only when one moved since our own last write (the stamp counter is
    // global), so a scene where only physics moves things costs nothing here.
    if (moved) {
        // Bodies are placed first, so triggers and colliders that are resolved later start from
        // the current body poses.
        SyncBodies();
        PollColliders();
    }
    SyncMoveTargets();
    if (layers) PollLayers();
    for (size_t i = 0; i < pending_.size(); ++i) {
        Collider* c = pending_[i];
        // Taken off the queue before it is resolved, so that the collider can be queued again from
        // then on.
        c->pendingIndex_ = -1;
        ResolveAttach(c);
    }
    pending_.clear();
    // Runs after the colliders because ResolveAttach queues bodies, and before the joints because
    // their frames need the new centres of mass.
    for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
        Rigidbody* b = dirtyBodies_[i];
        b->dirtyIndex_ = -1;
        if (b->inWorld_ && b->shapeDirty_) RebuildBody(b);
    }
    dirtyBodies_.clear();
    SyncJoints();
    structureDirty_ = false;
    lastSyncStamp_ = Transform::currentChangeStamp();
    Transform::DiscardChanged();  // our own writes, like the stamp above
}

void PhysicsWorld::Step(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    stepping_ = true;
    Sync(true);
    // Damping is applied for a given step length, so it is redone when the length changes or
    // something has marked it stale.
    if (dt != dampingStep_ || dampingStale_) {
        dampingStep_ = dt;
        dampingStale_ = false;
        for (Rigidbody* b : bodies_)
            if (b->dampingStep_ != dt) b->ApplyDamping(dt);
    }
    UpdateDrives(dt);
    // Zero substeps makes Bullet advance once by exactly dt, without its own accumulator or
    // interpolation; the engine's fixed step has already done that work.
    world_->stepSimulation(dt, 0, dt);
    WriteBackBodies();
    ProjectJoints();
    // Our writes moved bodies and what hangs below them; a controller there is no part of its body.
    for (Collider* c : controllers_) PollUnattached(c);
    lastSyncStamp_ = Transform::currentChangeStamp();
    Transform::DiscardChanged();  // our own writes, like the stamp above
    if (receiversDirty_ || GameObject::hookMaskStamp() != seenHookStamp_) RefreshReceivers();
    GatherContacts();
    // Cleared before the hooks run, so they execute outside the stepping phase, with poses written
    // back and contacts gathered.
    stepping_ = false;
    DispatchContacts();
}

// ---------------------------------------------------------------------------------------------
// Contacts

// Only pairs where some component on either side receives the hooks are gathered: the others raise
// nothing anyone sees. A pair whose first receiver appears later is new to the trackers, so it
// starts with an enter; one whose last receiver goes leaves with an exit nobody hears.
void PhysicsWorld::GatherContacts() {
    raw_.clear();
    rawColliders_.clear();
    triggerEntries_.clear();
    // Without a receiver the lists still come out empty rather than stale, so pairs that were
    // touching end in the trackers.
    const int n = anyReceivers_ ? dispatcher_->getNumManifolds() : 0;
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
        const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
        if (!i0 || !i1) continue;
        const bool trigger = i0->trigger || i1->trigger;
        const std::uint16_t wanted = trigger ? kHookTriggerAny : kHookCollisionAny;
        if (((i0->receivers | i1->receivers) & wanted) == 0) continue;
        if ((i0->controller || i1->controller) && !trigger) continue;  // the controller reports its own hits
        const bool awake = o0->isActive() || o1->isActive();
        // Objects of one collider have it at every point: nothing to look up per point (their
        // receivers are the object's, checked above).
        const bool single = i0->only && i1->only;
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const float d = float(pt.getDistance());
            // A trigger needs real overlap while solids are given a small margin: a gap of 0.005
            // counts as touching for two solids but not for a trigger.
            if (trigger ? d > 0 : d > kContactOffset) continue;
            Collider* a;
            Collider* b;
            std::uint32_t aSerial, bSerial;
            if (single) {
                a = i0->only;
                b = i1->only;
                aSerial = i0->onlySerial;
                bSerial = i1->onlySerial;
            } else {
                a = i0->only ? i0->only : ColliderOf(o0, pt.m_index0);
                b = i1->only ? i1->only : ColliderOf(o1, pt.m_index1);
                // The object-level test used the union of a compound's masks, so the pair of
                // children actually touching is tested again.
                if (!a || !b || ((a->receivers_ | b->receivers_) & wanted) == 0) continue;
                aSerial = a->serial_;
                bSerial = b->serial_;
            }
            const std::uint64_t key = ContactKey(aSerial, bSerial);
            if (trigger) {
                triggerEntries_.push_back({key, awake});
                continue;
            }
            raw_.push_back({key, aSerial,
                            FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                            FromBt(pt.m_normalWorldOnB), d, float(pt.getAppliedImpulse()), awake});
            // Kept parallel to raw_ in gathering order. The runs below store indices into that
            // order, so this list needs no sorting.
            rawColliders_.emplace_back(a, b);
        }
    }
    // By pair, then in manifold order. A manifold's points mostly share one pair, so runs of equal
    // keys are sorted and the points copied once into their order (no stable_sort: it allocates).
    rawRuns_.clear();
    // Keys 5, 5, 9, 5 give the runs (5, start 0, count 2), (9, 2, 1) and (5, 3, 1). Sorted, the
    // runs of key 5 come first and the points are copied as 0, 1, 3, 2.
    for (std::uint32_t i = 0; i < raw_.size(); ++i) {
        if (i > 0 && raw_[i].key == raw_[i - 1].key) {
            ++rawRuns_.back().count;
        } else {
            rawRuns_.push_back({raw_[i].key, i, 1});
        }
    }
    std::sort(rawRuns_.begin(), rawRuns_.end(), [](const RawRun& x, const RawRun& y) {
        return x.key != y.key ? x.key < y.key : x.start < y.start;
    });
    rawSorted_.clear();
    collisionKeys_.clear();
    collisionRanges_.clear();
    collisionPairs_.clear();
    for (size_t r = 0; r < rawRuns_.size(); ++r) {
        const RawRun& run = rawRuns_[r];
        if (r == 0 || run.key != rawRuns_[r - 1].key) {
            collisionKeys_.push_back(run.key);
            // Index of the pair's first point in the sorted list. A pair made up of several runs
            // is entered once, at its first run.
            collisionRanges_.push_back(static_cast<std::uint32_t>(rawSorted_.size()));
            const auto& [a, b] = rawColliders_[run.start];
            // Handles rather than pointers, because a hook may destroy a collider before its
            // pair's turn comes.
            collisionPairs_.emplace_back(Ref<Collider>(a), Ref<Collider>(b));
        }
        rawSorted_.insert(rawSorted_.end(), raw_.begin() + run.start, raw_.begin() + run.start + run.count);
    }
    raw_.swap(rawSorted_);
    // One entry past the last pair, so the points of pair i are those from range i up to range i +
    // 1, the last pair included.
    collisionRanges_.push_back(static_cast<std::uint32_t>(raw_.size()));
    // A trigger pair appears once per touching point. Sorting brings the duplicates together, and
    // the merged pair counts as awake if one of its entries does.
    std::sort(triggerEntries_.begin(), triggerEntries_.end());
    triggerKeys_.clear();
    triggerAwake_.clear();
    for (size_t i = 0; i < triggerEntries_.size(); ++i) {
        if (i == 0 || triggerEntries_[i].first != triggerEntries_[i - 1].first) {
            triggerKeys_.push_back(triggerEntries_[i].first);
            triggerAwake_.push_back(triggerEntries_[i].second);
        } else if (triggerEntries_[i].second) {
            triggerAwake_.back() = true;
        }
    }
}

namespace {
// Indexed by the value of ContactPhase, so the order must stay enter, stay, exit.
constexpr std::uint16_t kCollisionBit[3] = {kHookCollisionEnter, kHookCollisionStay, kHookCollisionExit};
constexpr std::uint16_t kTriggerBit[3] = {kHookTriggerEnter, kHookTriggerStay, kHookTriggerExit};

// The two objects whose components hear a collider's contacts: its own and, when it differs, its
// body's.
void ReceiverObjects(const Collider* self, GameObject* (&objects)[2]) {
    objects[0] = self->gameObject();
    objects[1] = nullptr;
    if (Rigidbody* b = self->attachedRigidbody(); b && b->gameObject() != objects[0]) objects[1] = b->gameObject();
}

bool AnyReceives(const Collider* self, std::uint16_t bit) {
    GameObject* objects[2];
    ReceiverObjects(self, objects);
    return (objects[0]->hookMask() & bit) || (objects[1] && (objects[1]->hookMask() & bit));
}

// Calls `hook` on every component of those objects whose type overrides `bit`. Stops when a hook
// destroys the object.
template <class Fn>
void ForEachReceiver(Collider* self, std::uint16_t bit, Fn&& hook) {
    GameObject* objects[2];
    ReceiverObjects(self, objects);
    // A hook may destroy either object, so both are held by handles taken before the first hook
    // runs.
    Ref<GameObject> refs[2] = {Ref<GameObject>(objects[0]), Ref<GameObject>(objects[1])};
    for (int k = 0; k < 2; ++k) {
        for (int i = 0;; ++i) {
            GameObject* go = refs[k].get();
            // Count and mask are read anew for each component, since the hook just called may have
            // added or removed some.
            if (!go || i >= go->componentCount() || !(go->hookMask() & bit)) break;
            Component* comp = go->GetComponentAt(i);
            if (comp && (comp->hookMask() & bit)) hook(*comp);
        }
    }
}

Vector3 BodyVelocity(const Collider* c) {
    const Rigidbody* b = c->attachedRigidbody();
    return b ? b->velocity() : Vector3::zero;
}
}  // namespace

bool PhysicsWorld::DeliverCollision(Collider* self, Collider* other, ContactPhase phase, const RawContact* begin,
                                    const RawContact* end, bool selfIsA) {
    const std::uint16_t bit = kCollisionBit[static_cast<int>(phase)];
    // Asked before the Collision is filled in, so a side that nobody listens on costs no copying.
    // The result also tells the caller whether hooks may have run.
    if (!AnyReceives(self, bit)) return false;
    // One object is reused for all deliveries, which saves allocating the contact list. Its
    // contents are replaced by the next delivery, so a hook that needs them later has to copy
    // them.
    Collision& col = scratch_;
    const Ref<Collider> selfRef(self), otherRef(other);
    col.collider_ = otherRef;
    col.rigidbody_ = Ref<Rigidbody>(other->attachedRigidbody());
    col.relativeVelocity = BodyVelocity(self) - BodyVelocity(other);
    col.impulse = Vector3::zero;
    col.contacts.clear();
    for (const RawContact* r = begin; r != end; ++r) {
        ContactPoint& cp = col.contacts.emplace_back();
        cp.point = r->point;
        // Bullet's normal points from B towards A. Flipping it for B's side makes the normal point
        // towards the receiving collider on both sides, and the summed impulse is then the push on
        // that collider.
        cp.normal = selfIsA ? r->normalOnB : -r->normalOnB;
        cp.separation = r->distance;
        cp.impulse = r->impulse;
        cp.thisCollider_ = selfRef;
        cp.otherCollider_ = otherRef;
        col.impulse += cp.normal * r->impulse;
    }
    const Collision& copy = col;
    ForEachReceiver(self, bit, [&](Component& comp) {
        switch (phase) {
            case ContactPhase::Enter: comp.OnCollisionEnter(copy); break;
            case ContactPhase::Stay: comp.OnCollisionStay(copy); break;
            case ContactPhase::Exit: comp.OnCollisionExit(copy); break;
        }
    });
    return true;
}

bool PhysicsWorld::DeliverTrigger(Collider* self, Collider& other, ContactPhase phase) {
    const std::uint16_t bit = kTriggerBit[static_cast<int>(phase)];
    if (!AnyReceives(self, bit)) return false;
    Ref<Collider> otherRef(&other);
    ForEachReceiver(self, bit, [&](Component& comp) {
        // Looked up for each component because an earlier hook may have destroyed the other
        // collider; the rest are then not called.
        Collider* o = otherRef.get();
        if (!o) return;
        switch (phase) {
            case ContactPhase::Enter: comp.OnTriggerEnter(*o); break;
            case ContactPhase::Stay: comp.OnTriggerStay(*o); break;
            case ContactPhase::Exit: comp.OnTriggerExit(*o); break;
        }
    });
    return true;
}

void PhysicsWorld::DispatchContacts() {
    // The trackers compare this step's keys with those of the step before and give enter, stay and
    // exit events. They are updated before the first hook runs, so changes made by hooks do not
    // disturb the lists being walked.
    collisions_.Update(collisionKeys_, events_);
    triggers_.Update(triggerKeys_, triggerEvents_);
    // Hooks may add or destroy colliders: each side is looked up again after a hook ran.
    for (const ContactEvent& ev : events_) {
        const std::uint32_t lo = ContactKeyLow(ev.key), hi = ContactKeyHigh(ev.key);
        const RawContact* begin = nullptr;
        const RawContact* end = nullptr;
        // An exit has no points left to tell which side was A, so the lower serial takes that
        // part.
        std::uint32_t aSerial = lo;
        if (ev.phase != ContactPhase::Exit) {
            begin = raw_.data() + collisionRanges_[ev.current];
            end = raw_.data() + collisionRanges_[ev.current + 1];
            if (ev.phase == ContactPhase::Stay &&
                std::none_of(begin, end, [](const RawContact& r) { return r.awake; }))
                continue;  // a resting pair that sleeps raises no stay
            // The key alone does not say which collider was Bullet's first object. The points do,
            // and the direction of the normals depends on it.
            aSerial = begin->aSerial;
        }
        const std::uint32_t bSerial = aSerial == lo ? hi : lo;
        // Pairs touching now carry handles from the gathering; pairs that left only their serials.
        const auto resolve = [&](Collider*& a, Collider*& b) {
            if (ev.phase != ContactPhase::Exit) {
                a = collisionPairs_[ev.current].first.get();
                b = collisionPairs_[ev.current].second.get();
            } else {
                // A collider that is gone by now is not found, and the pair then ends without an
                // exit call.
                a = ColliderBySerial(aSerial);
                b = ColliderBySerial(bSerial);
            }
            return a && b;
        };
        Collider* a = nullptr;
        Collider* b = nullptr;
        if (!resolve(a, b)) continue;
        // The second lookup is needed only if the first side had a receiver, as its hook may have
        // destroyed either collider. The other side then gets the same points with the normals
        // reversed.
        if (DeliverCollision(a, b, ev.phase, begin, end, true) && !resolve(a, b)) continue;
        DeliverCollision(b, a, ev.phase, begin, end, false);
    }
    for (const ContactEvent& ev : triggerEvents_) {
        if (ev.phase == ContactPhase::Stay && !triggerAwake_[ev.current]) continue;
        const std::uint32_t lo = ContactKeyLow(ev.key), hi = ContactKeyHigh(ev.key);
        Collider* a = ColliderBySerial(lo);
        Collider* b = ColliderBySerial(hi);
        if (!a || !b) continue;
        // Looked up again by serial for the same reason before the other side hears about it; a
        // serial that is no longer registered gives null where an old pointer would dangle.
        if (DeliverTrigger(a, *b, ev.phase)) {
            a = ColliderBySerial(lo);
            b = ColliderBySerial(hi);
            if (!a || !b) continue;
        }
        DeliverTrigger(b, *a, ev.phase);
    }
}

}  // namespace detail
