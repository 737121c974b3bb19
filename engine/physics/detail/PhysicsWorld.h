#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/platform/CallbackToken.h"
#include "engine/scene/Ref.h"

class btCollisionObject;
class btCollisionShape;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btOverlapFilterCallback;
class btEmptyShape;
class Rigidbody;
class Collider;
class Transform;
class GameObject;
class ConfigurableJoint;
class CharacterController;

namespace detail {

struct ObjectInfo;
class DynamicsWorld;

/// The one dynamics world and everything registered in it. Components register themselves when
/// they go live and leave when they stop; changes are collected and applied in one sync before each
/// step and before queries (compounds rebuilt once per body, not once per change).
///
/// A fixed step: sync → joint drives and soft limits → Bullet step → maximum angular velocity →
/// transforms from bodies → projection → contact diffing and hooks.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();

    btDiscreteDynamicsWorld& bullet();

    // Registration (components call these).
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderShapeChanged(Collider* c);
    void ColliderFilterChanged(Collider* c);   // trigger flag, material
    void AddBody(Rigidbody* b);
    void RemoveBody(Rigidbody* b);
    void BodyShapeChanged(Rigidbody* b);      // mass model, centre of mass
    void BodyFlagsChanged(Rigidbody* b);      // kinematic, detectCollisions, gravity
    void AddJoint(ConfigurableJoint* j);
    void RemoveJoint(ConfigurableJoint* j);
    /// A kinematic body has a MovePosition/MoveRotation target for the next step.
    void NoteMoveTarget(Rigidbody* b);
    /// A body's Bullet damping was computed for `step`; the step checks bodies again if it differs.
    void NoteDampingStep(float step) {
        if (step != dampingStep_) dampingStale_ = true;
    }
    void NoteSerial(Collider* c);
    void ForgetSerial(Collider* c);
    Collider* ColliderBySerial(std::uint32_t serial) const;

    /// Applies everything pending. `force` also when no transform has changed since the last sync.
    void Sync(bool force = false);
    void Step(float dt);
    /// Resolves a collider's body now (attachedRigidbody asked before the next sync).
    void ResolveNow(Collider* c);

    // Settings.
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return (layerRows_[a & 31] >> (b & 31)) & 1u; }
    std::uint32_t LayerRow(int layer) const { return layerRows_[layer & 31]; }
    void SetIgnorePair(Collider* a, Collider* b, bool ignore);
    bool IgnoredPair(const Collider* a, const Collider* b) const;

    // Used by filters, queries and the controller.
    bool BroadphaseAllows(const ObjectInfo& a, const ObjectInfo& b) const;
    bool CollidersCollide(const Collider* a, const Collider* b) const;
    static Collider* ColliderOf(const btCollisionObject* obj, int childIndex);
    static Rigidbody* BodyOf(const btCollisionObject* obj);
    /// Prunes contact points between compound children that must not touch (layers, ignore pairs).
    void FilterChildContacts();
    void RefreshProxy(btCollisionObject* obj);

    /// Contacts gathered for the controller pass (its trigger overlaps) are part of the normal
    /// manifold pass; this only moves its object.
    void PlaceController(CharacterController* c);

    void ResetForTests();

private:
    PhysicsWorld();
    ~PhysicsWorld() = delete;

    struct RawContact {
        std::uint64_t key;
        std::uint32_t aSerial;  // the collider of the manifold's first object
        Vector3 point;
        Vector3 normalOnB;      // points from the second object towards the first
        float distance;
        float impulse;
        bool awake;
    };

    static bool BuildColliderShape(Collider* c, const Vector3& scale, std::shared_ptr<btCollisionShape>& keepOld);
    void ResolveAttach(Collider* c);
    void DetachFromBody(Collider* c);
    void EnsureStandalone(Collider* c, bool wanted);
    void UpdateStandalone(Collider* c);
    void PollColliders();
    void PollUnattached(Collider* c);
    bool PollUnattachedOn(const GameObject* go);  // whether it holds any
    void PollLayers();
    void SyncBodies();
    void SyncMoveTargets();
    void SetUnattached(Collider* c, bool unattached);
    void RefreshReceivers();
    void PlaceBodyTriggers(Rigidbody* b);
    void WriteBackBody(Rigidbody* b);
    void RebuildBody(Rigidbody* b);
    void UpdateBodyFilter(Rigidbody* b);
    void UpdateColliderInfo(Collider* c);
    void SyncJoints();
    void BuildJoint(ConfigurableJoint* j);
    void ApplyJointFrames(ConfigurableJoint* j);
    void ApplyJointLimits(ConfigurableJoint* j);
    void RemoveConstraint(ConfigurableJoint* j);
    void AddConstraint(ConfigurableJoint* j);
    void UpdateDrives(float dt);
    void ProjectJoints();
    void WriteBackBodies();
    void GatherContacts();
    void DispatchContacts();
    /// Each returns whether any hook ran (hooks may destroy anything).
    bool DeliverCollision(Collider* self, Collider* other, ContactPhase phase, const RawContact* begin,
                          const RawContact* end, bool selfIsA);
    bool DeliverTrigger(Collider* self, Collider& other, ContactPhase phase);
    void MarkBodyDirty(Rigidbody* b);
    void MarkPending(Collider* c);
    void ReAddBody(Rigidbody* b);

    // Bullet objects (declaration order = construction order; never destroyed).
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::shared_ptr<btCollisionShape> emptyShape_;

    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> dirtyBodies_;
    std::vector<Collider*> colliders_;
    std::vector<Collider*> unattached_;      // registered colliders with no body (static, controllers)
    std::unordered_multimap<const GameObject*, Collider*> unattachedOn_;  // the same, by their object
    std::vector<Collider*> controllers_;     // the unattached controllers (few)
    // Transforms whose subtree below them held no unattached collider, at the unattached stamp then.
    std::unordered_map<const Transform*, std::uint64_t> bareBelow_;
    std::uint64_t unattachedStamp_ = 1;      // counts every change of which colliders stand where
    std::vector<Collider*> pending_;
    std::vector<Rigidbody*> moveBodies_;     // kinematic bodies with a move target (may hold stale ones)
    std::vector<ConfigurableJoint*> joints_;
    std::vector<Transform*> changedTransforms_;  // scratch of PollColliders
    std::vector<Transform*> pollStack_;
    std::unordered_map<std::uint32_t, Collider*> bySerial_;
    std::unordered_set<std::uint64_t> ignorePairs_;
    std::uint32_t layerRows_[32];
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::uint64_t lastSyncStamp_ = ~0ull;     // transform stamp after the last sync or step
    bool pollAll_ = true;                     // the next poll looks at every unattached collider
    std::uint64_t seenLayerStamp_ = ~0ull;    // GameObject::layerChangeStamp() at the last layer poll
    std::uint64_t seenHookStamp_ = ~0ull;     // GameObject::hookMaskStamp() the receivers were found at
    bool receiversDirty_ = true;              // colliders moved between bodies since
    std::uint16_t anyReceivers_ = 0;          // union of every object's receivers
    float dampingStep_ = 0;
    bool dampingStale_ = true;
    bool structureDirty_ = true;
    int childFilterBodies_ = 0;
    bool stepping_ = false;

    ContactTracker collisions_;
    ContactTracker triggers_;
    std::vector<RawContact> raw_;
    std::vector<RawContact> rawSorted_;
    struct RawRun {
        std::uint64_t key;
        std::uint32_t start, count;  // contiguous points of raw_ with this key
    };
    std::vector<RawRun> rawRuns_;  // sorted instead of the points themselves
    std::vector<std::pair<Collider*, Collider*>> rawColliders_;     // by raw_ index: the manifold's first, second
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> collisionPairs_;  // by unique key: first, second
    std::vector<std::uint64_t> collisionKeys_;
    std::vector<std::uint64_t> triggerKeys_;
    std::vector<std::pair<std::uint64_t, bool>> triggerEntries_;
    std::vector<bool> triggerAwake_;
    std::vector<std::uint32_t> collisionRanges_;  // raw_ start of each unique collision key, + end
    std::vector<ContactEvent> events_;
    std::vector<ContactEvent> triggerEvents_;
    Collision scratch_;

    CallbackToken stepHook_;
    CallbackToken resetHook_;
};

}  // namespace detail
