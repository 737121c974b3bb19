/*
 * Rebuilds a joint in one coroutine that is spread over many frames. RestoringJoint serves as a
 * lock between restores: a routine waits while its Root or the connected one is marked, marks both
 * itself, and clears the marks when it finishes or gives up. In between, motion sync is off and
 * the bodies switch between frozen and free while the new joint settles. Objects can be destroyed
 * during a wait, so they are held as Refs and looked at again afterwards.
 */
#include "online/replication/RootJointRestore.h"

#include <algorithm>

#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayMotionSync.h"

namespace {

const char* Flag(bool v) { return v ? "True" : "False"; }

void SetDisable(OnlinePlayRoot* root, bool disable) {
    if (!root) return;
    if (OnlinePlayMotionSync* sync = root->GetComponent<OnlinePlayMotionSync>()) sync->Disable = disable;
}

// Prefers the body the Root itself names and falls back to one on the same object; null when there
// is neither.
Rigidbody* BodyOf(OnlinePlayRoot* root) {
    if (!root) return nullptr;
    if (const Root* model = root->Root.get(); model && model->Rigidbody) return model->Rigidbody.get();
    return root->GetComponent<Rigidbody>();
}

Routine Restore(JointData data, Ref<OnlinePlayRoot> rootRef, Vector3 worldPosition, Quaternion worldRotation,
                RootJointRestore::Completion done) {
    // Even with no other restore running, the old joint is not touched here until the next frame.
    co_await WaitForNextFrame{};
    // This wait has no time limit. It also ends when the Root is destroyed, and the null check
    // below then ends the routine.
    while (rootRef && rootRef->RestoringJoint) {
        Debug::Log("while (true)");
        co_await WaitForNextFrame{};
    }
    OnlinePlayRoot* online = rootRef.get();
    Rigidbody* body = BodyOf(online);
    if (!online || !body) co_return;
    // There is no wait between the loop's last look at the mark and this line, so two restores
    // cannot both take the Root.
    online->RestoringJoint = true;
    const bool wasKinematic = body->isKinematic();
    body->SetIsKinematic(true);
    body->SetDetectCollisions(false);
    SetDisable(online, true);
    // The old joint goes before the new one is added, so the Root does not hang on both.
    RootJointRestore::RemoveOwnJoint(*online, "removing2: ", "removed2 ");

    Ref<OnlinePlayRoot> otherRef;
    Ref<Rigidbody> connectedRef;
    bool otherWasKinematic = false;
    // Gives back this Root alone, so it fits only while the connected one is still unmarked. The
    // joint removed above is not put back, and `done` is not called.
    auto fail = [&] {
        body->SetIsKinematic(wasKinematic);
        body->SetDetectCollisions(true);
        SetDisable(online, false);
        online->RestoringJoint = false;
        Debug::Log("Invoking joint callback");
    };
    if (!data.ConnectedRigidbodyRootGuid.empty()) {
        // Several Roots hang on one body (a car's wheels): while another's joint holds it, this one
        // waits its turn. Dropped at once, all but one would stay wrong until the next check, and
        // the same race there would leave a machine in the not-synced look for minutes.
        const float since = Time::time();
        OnlinePlayRoot* otherOnline = nullptr;
        // Looked up afresh each frame, as the connected Root may vanish while this one waits.
        for (;;) {
            RootsManager* roots = RootsManager::Instance();
            Root* other = roots ? roots->GetRoot(data.ConnectedRigidbodyRootGuid) : nullptr;
            otherOnline = other ? other->OnlinePlayRoot.get() : nullptr;
            if (otherOnline && !otherOnline->RestoringJoint) break;
            // A missing Root ends the restore at once; only a held one is worth waiting for.
            if (!otherOnline || Time::time() - since > RootJointRestore::kWaitForConnectedSeconds) {
                Debug::LogWarning("joint restore: connected root " + data.ConnectedRigidbodyRootGuid +
                                  (otherOnline ? " stayed held by another restore" : " not found"));
                fail();
                co_return;
            }
            co_await WaitForNextFrame{};
            if (!rootRef) co_return;  // destroyed meanwhile: nothing of it to give back
        }
        otherRef = otherOnline;
        if (Rigidbody* connected = BodyOf(otherOnline)) {
            connectedRef = connected;
            otherWasKinematic = connected->isKinematic();
            connected->SetIsKinematic(true);
        }
        SetDisable(otherOnline, true);
        otherOnline->RestoringJoint = true;
    }

    // RelativePosition is in the connected body's space when there is one, else it is used as a
    // world position. With that body at (10, 0, 0), unturned and unscaled, (0, 1, 0) becomes (10,
    // 1, 0). The move comes before AddComponent, so the joint is made with the Root already in its
    // mounted pose.
    Transform* t = online->transform();
    if (const Rigidbody* connected = connectedRef.get()) {
        const Transform* c = connected->transform();
        t->SetPositionAndRotation(c->TransformPoint(online->Root->RelativePosition),
                                  c->rotation() * online->Root->RelativeRotation);
    } else if (online->Root) {
        t->SetPositionAndRotation(online->Root->RelativePosition, online->Root->RelativeRotation);
    }

    ConfigurableJoint* joint = online->gameObject()->AddComponent<ConfigurableJoint>();
    // Switched off before the body is connected, so that the engine does not work out an anchor of
    // its own.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetConnectedBody(connectedRef.get());
    data.ApplyTo(*joint);
    // Follows ApplyTo so that the zero contact distance holds whatever the data set.
    SoftJointLimit limit = joint->linearLimit();
    limit.contactDistance = 0;
    joint->SetLinearLimit(limit);
    joint->SetEnableCollision(false);
    Ref<ConfigurableJoint> jointRef(joint);

    if (Rigidbody* connected = connectedRef.get()) {
        connected->ResetCenterOfMass();
        connected->ResetInertiaTensor();
    }
    body->ResetCenterOfMass();
    body->ResetInertiaTensor();
    // Called twice: with false to let the joint pull the free bodies into place, then with true to
    // freeze them for the move.
    auto settle = [&](bool kinematic, const char* suffix) {
        body->SetIsKinematic(kinematic);
        body->SetUseGravity(false);
        Debug::Log(std::string("rootComponent.Rigidbody.isKinematic") + suffix + " " + Flag(body->isKinematic()));
        if (Rigidbody* connected = connectedRef.get()) {
            connected->SetIsKinematic(kinematic);
            connected->SetUseGravity(false);
            Debug::Log(std::string("connectedBody.isKinematic") + suffix + " " + Flag(connected->isKinematic()));
        }
    };
    settle(false, "");
    for (int i = 0; i < RootJointRestore::kPhysicsSteps; ++i) co_await WaitForFixedUpdate{};
    for (int i = 0; i < RootJointRestore::kFrameEnds; ++i) co_await WaitForEndOfFrame{};
    // Gone meanwhile (its object destroyed): nothing left to hand back but the other's marks.
    auto abandoned = [&] {
        // Also true when just the joint is gone. The Root may then still live, so its mark is
        // cleared as well, or later restores would wait on it.
        if (rootRef && jointRef) return false;
        if (OnlinePlayRoot* other = otherRef.get()) {
            other->RestoringJoint = false;
            SetDisable(other, false);
        }
        if (OnlinePlayRoot* r = rootRef.get()) r->RestoringJoint = false;
        return true;
    };
    if (abandoned()) co_return;

    // Frozen before the jump to the master's pose, so the physics does not answer the move.
    settle(true, "2");
    t->SetPositionAndRotation(worldPosition, worldRotation);
    body->SetVelocity(Vector3::zero);
    body->SetAngularVelocity(Vector3::zero);
    if (Rigidbody* connected = connectedRef.get()) {
        connected->SetVelocity(Vector3::zero);
        connected->SetAngularVelocity(Vector3::zero);
    }
    co_await WaitForSeconds{RootJointRestore::kHoldSeconds};
    if (abandoned()) co_return;

    // Off until now, so the two joined bodies could not push each other apart while they were
    // being placed.
    jointRef->SetEnableCollision(true);
    // The remembered value and not plain false: a body that was kinematic before the restore stays
    // so.
    body->SetIsKinematic(wasKinematic);
    Debug::Log(std::string("rootComponent.Rigidbody.isKinematic was ") + Flag(wasKinematic));
    body->SetUseGravity(true);
    body->SetDetectCollisions(true);
    SetDisable(online, false);
    if (Rigidbody* connected = connectedRef.get()) {
        connected->SetIsKinematic(otherWasKinematic);
        Debug::Log(std::string("joint.connectedBody.isKinematic was") + Flag(otherWasKinematic));
        connected->SetUseGravity(true);
    }
    if (OnlinePlayRoot* other = otherRef.get()) {
        SetDisable(other, false);
        other->RestoringJoint = false;
    }
    // Both marks are cleared before the callback, so a restore started from there does not wait
    // for this one.
    online->RestoringJoint = false;
    Debug::Log("Invoking joint callback");
    if (done) done(*jointRef);
}

}  // namespace

// The routine outlives this call, so it takes its arguments by value and the Root as a Ref that
// can be tested later.
Coroutine RootJointRestore::Start(JointData data, OnlinePlayRoot& root, Vector3 worldPosition, Quaternion worldRotation,
                                  Completion done) {
    return EventBus::Instance()->StartCoroutine(
        Restore(std::move(data), &root, worldPosition, worldRotation, std::move(done)));
}

bool RootJointRestore::RemoveOwnJoint(OnlinePlayRoot& root, const char* log, const char* listedLog) {
    ConfigurableJoint* joint = root.GetComponent<ConfigurableJoint>();
    if (!joint) return false;
    Debug::Log(std::string(log) + root.gameObject()->name());
    if (const Rigidbody* connected = joint->connectedBody())
        if (Root* carrier = connected->GetComponent<Root>()) {
            // The entry is found by the joint's pointer, so it has to be taken out while the joint
            // still exists.
            auto& list = carrier->BearingJoints;
            const auto it = std::find_if(list.begin(), list.end(), [&](const Ref<ConfigurableJoint>& j) { return j.get() == joint; });
            const bool listed = it != list.end();
            if (listed) list.erase(it);
            Debug::Log(std::string(listedLog) + Flag(listed));
        }
    // Immediate, because Restore goes on to add the new joint and must not find this one still in
    // place.
    DestroyImmediate(joint);
    return true;
}
