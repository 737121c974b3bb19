/*
 * Turns the records gathered in a RestoreContext back into a connected, moving machine. The
 * routine keeps a fixed order: signal links and device state, then each saved joint built and
 * settled over several frames, then a pause, the wake of the bodies, and last the hand-over of the
 * joints to bearings, suspensions and online groups. Later steps depend on earlier ones, since
 * they look up the joints and bodies that those left in the scene. The context and the list of
 * created joints are the shared state, held through Ref because objects can disappear while the
 * routine waits.
 */
#include "saves/restore/JointRestorer.h"

#include <algorithm>
#include <exception>
#include <string>

#include "blocks/bearings/JointRecords.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/connections/Connection.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "saves/restore/DeviceStateRestorer.h"
#include "saves/restore/RestoreContext.h"

namespace {

// The first child of a restored Root is the container with its items, so this switches the
// contents while the Root object keeps its own active state. An object without children is left as
// it is.
void SetFirstChildActive(GameObject& object, bool active) {
    Transform* t = object.transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(active);
}

void ResetMass(Rigidbody& body) {
    body.ResetCenterOfMass();
    body.ResetInertiaTensor();
}

// GUIDs are compared as text, so the saved text must match what ToString produces. The
// dynamic-root restore is what fills RigidBodies; the ground is not in it, and a joint that names
// an unlisted body gets none.
Rigidbody* FindBody(const RestoreContext& context, std::string_view guidText) {
    for (const Ref<Rigidbody>& ref : context.RigidBodies) {
        Rigidbody* body = ref.get();
        if (body == nullptr) continue;
        const Root* root = body->GetComponent<Root>();
        if (root && root->GUID.ToString() == guidText) return body;
    }
    return nullptr;
}

// Each link is followed from its outgoing end and looked up by GUID, which is why this waits until
// the points of all Roots are recorded. If two records carried the same GUID, the first would be
// taken.
void MakeLinks(RestoreContext& context, ConnectionRules* rules) {
    for (const ConnectionRecord& from : context.ConnectionRecords) {
        Connection* a = from.Connection.get();
        if (a == nullptr) continue;
        for (const std::string& target : from.Save.OutgoingConnections) {
            const auto it = std::find_if(context.ConnectionRecords.begin(), context.ConnectionRecords.end(),
                                         [&](const ConnectionRecord& r) { return r.Save.GUID == target; });
            if (it == context.ConnectionRecords.end()) continue;  // a link to a point that is gone
            Connection* b = it->Connection.get();
            if (b == nullptr || rules == nullptr) continue;
            // A saved link that the rules refuse is dropped without being counted as a problem.
            if (rules->CanConnect(*a, *b)) rules->Connect(*a, *b);
        }
    }
}

// Puts the joint's Root where it goes for settling and returns the body it hangs on (none: world).
Rigidbody* PlaceForSettling(RestoreContext& context, const JointSave& save, Root& root, bool& partnerMissing) {
    Transform* t = root.transform();
    partnerMissing = false;
    // A joint without a partner hangs on the world, so the relative pose is used directly as a
    // world pose; there is no other frame to convert it from.
    if (!save.ConnectedBodyGUID || save.ConnectedBodyGUID->empty()) {
        t->SetPosition(root.RelativePosition);
        t->SetRotation(root.RelativeRotation);
        root.gameObject()->SetActive(true);
        return nullptr;
    }
    Rigidbody* connected = FindBody(context, *save.ConnectedBodyGUID);
    if (connected == nullptr) {
        // The partner was not restored: the joint holds the Root at its own saved pose in the world.
        partnerMissing = true;
        t->SetPosition(root.SavedPosition);
        t->SetRotation(root.SavedRotation);
        return nullptr;
    }
    const Transform* ct = connected->transform();
    // The relative pose is in the partner's frame. With the partner at (10, 0, 0), unrotated and
    // unscaled, a RelativePosition of (0, 2, 0) puts the Root at (10, 2, 0).
    t->SetPosition(ct->TransformPoint(root.RelativePosition));
    t->SetRotation(ct->rotation() * root.RelativeRotation);
    connected->gameObject()->SetActive(true);
    root.gameObject()->SetActive(true);
    return connected;
}

// Ends the settling of one joint. Both bodies become kinematic before they are moved, and both
// return to their saved poses, so drift from this joint does not carry over into the next one that
// uses the same partner.
void Freeze(Root& root, Rigidbody* connected) {
    Rigidbody* body = root.Rigidbody.get();
    if (body) {
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
    }
    if (connected) {
        connected->SetIsKinematic(true);
        connected->SetUseGravity(false);
        SetFirstChildActive(*connected->gameObject(), false);
    }
    SetFirstChildActive(*root.gameObject(), false);
    root.transform()->SetPosition(root.SavedPosition);
    root.transform()->SetRotation(root.SavedRotation);
    if (connected) {
        if (Root* other = connected->GetComponent<Root>()) {
            other->transform()->SetPosition(other->SavedPosition);
            other->transform()->SetRotation(other->SavedRotation);
        }
        connected->SetVelocity(Vector3::zero);
        connected->SetAngularVelocity(Vector3::zero);
    }
    // Velocity gained while settling is cleared, so nothing of it is left when the body is woken.
    if (body) {
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
    }
}

void Wake(RestoreContext& context) {
    std::vector<Rigidbody*> bodies;
    for (const Ref<Rigidbody>& ref : context.RigidBodies)
        if (Rigidbody* body = ref.get()) bodies.push_back(body);
    // Bodies without a joint come first, and the order within both groups is kept: A (joint), B, C
    // (joint), D wakes as B, D, A, C.
    std::stable_partition(bodies.begin(), bodies.end(),
                          [](Rigidbody* b) { return b->GetComponent<ConfigurableJoint>() == nullptr; });
    for (Rigidbody* body : bodies) {
        GameObject* object = body->gameObject();
        object->SetActive(true);
        SetFirstChildActive(*object, true);
        body->SetVelocity(Vector3::zero);
        body->SetAngularVelocity(Vector3::zero);
        if (ConfigurableJoint* joint = body->GetComponent<ConfigurableJoint>()) joint->SetEnableCollision(true);
        // The body turns dynamic only after its contents are active and its velocities are zero,
        // so it starts from rest with its items in place.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        // Undoes the SetDetectCollisions(false) that dynamic Roots get when they are created.
        body->SetDetectCollisions(true);
        NewRootCreatedEventArgs args;
        args.RootObject = object;
        args.FromNetwork = false;
        args.OwnerActor = 1;
        // Each woken body is announced with a group number of its own: if NextGroupId is 7, the
        // first gets 7 and the second 8. MergeJointGroups joins them afterwards.
        args.GroupId = OnlineHooks::NextGroupId++;
        EventBus::DispatchEvent("OnNewRootCreated", args);
    }
}

// Hands each restored suspension its restored second part and the joint that part's Root got back.
void LinkSuspensions(RestoreContext& context) {
    for (const auto& [guid, ref] : context.Suspensions) {
        Suspension* suspension = ref.get();
        if (suspension == nullptr) continue;
        const auto it = context.SecondBases.find(suspension->SecondBaseGUID);
        SuspensionSecondBase* base = it == context.SecondBases.end() ? nullptr : it->second.get();
        if (base == nullptr) continue;  // not restored: the suspension keeps its template links
        suspension->SecondBaseTransform = base->transform();
        suspension->SpringEnd = base->SpringEnd;
        base->FirstBase = suspension;
        const MultiBlock* secondItem = base->GetComponentInParent<MultiBlock>(true);
        const Root* secondRoot = secondItem ? secondItem->Root.get() : nullptr;
        // The joint component sits on the Root that was saved with it, here the Root carrying the
        // second part, so it is found there and not on the suspension.
        ConfigurableJoint* joint = secondRoot ? secondRoot->GetComponent<ConfigurableJoint>() : nullptr;
        // Assigned even when no joint was found, so a suspension linked to its second part does
        // not keep a joint from its template.
        suspension->ConfigurableJoint = joint;
        const MultiBlock* firstItem = suspension->GetComponentInParent<MultiBlock>(true);
        if (Root* carrying = firstItem ? firstItem->Root.get() : nullptr; carrying && joint)
            carrying->SuspensionJoints.emplace_back(joint);
    }
}

// Online, a restored machine is one group: each joint's Root joins the group of the body it hangs
// on, or the ground's group (0) when it hangs on the world.
void MergeJointGroups(const std::vector<Ref<ConfigurableJoint>>& joints) {
    // Offline, or with no merge hook set, the groups stay as Wake announced them.
    if (!OnlineHooks::MergeGroups || !OnlineHooks::Online()) return;
    for (const Ref<ConfigurableJoint>& ref : joints) {
        const ConfigurableJoint* joint = ref.get();
        const OnlinePlayRoot* carried = joint ? joint->GetComponent<OnlinePlayRoot>() : nullptr;
        if (carried == nullptr) continue;
        if (const Rigidbody* connected = joint->connectedBody()) {
            if (const OnlinePlayRoot* carrier = connected->GetComponent<OnlinePlayRoot>())
                OnlineHooks::MergeGroups(carrier->GroupId, carried->GroupId);
        } else {
            OnlineHooks::MergeGroups(0, carried->GroupId);
        }
    }
}

// Runs one synchronous step; a failure is logged and counted, and the restore goes on.
template <class F>
void Guarded(RestoreContext& context, const char* step, F&& fn) {
    // What the step did before it threw stays done; only its remainder is lost. Exceptions not
    // derived from std::exception still pass through.
    try {
        fn();
    } catch (const std::exception& e) {
        context.Problem(std::string(step) + " failed: " + e.what());
    }
}

}  // namespace

void JointRestorer::AttachBearingJoint(BlockSide side, std::string_view guidText, Block& block,
                                       const std::vector<Ref<ConfigurableJoint>>& joints) {
    if (guidText.empty()) return;
    for (const Ref<ConfigurableJoint>& ref : joints) {
        ConfigurableJoint* joint = ref.get();
        if (joint == nullptr) continue;
        const Root* root = joint->GetComponent<Root>();
        if (root == nullptr || root->GUID.ToString() != guidText) continue;
        block.SetJointBySide(side, joint);
        if (Root* carrier = block.Root.get()) carrier->BearingJoints.emplace_back(joint);
        // Stops at the first match, so one call stores at most one joint.
        return;
    }
}

Routine JointRestorer::RestoreJointsRoutine(RestoreContext& context, ConnectionRules* rules) {
    Guarded(context, "signal links", [&] { MakeLinks(context, rules); });
    // The second pass starts only after every record has been applied once, so a device is set
    // again with the others already in their saved state. Each record is guarded by itself, and a
    // failing one does not cost the rest.
    for (int pass = 0; pass < 2; ++pass)
        for (const ConnectionRecord& record : context.ConnectionRecords)
            Guarded(context, "device state", [&] { DeviceStateRestorer::ApplySave(record); });

    std::vector<Ref<ConfigurableJoint>> created;
    for (size_t i = 0; i < context.JointRecords.size(); ++i) {
        const JointRecord& record = context.JointRecords[i];
        Root* root = record.Root.get();
        if (root == nullptr) continue;
        bool partnerMissing = false;
        Rigidbody* connected = PlaceForSettling(context, record.Save, *root, partnerMissing);
        // Both objects are used again after the waits below, during which they may be destroyed,
        // so they are held as Refs and checked again before freezing.
        Ref<Rigidbody> connectedRef(connected);
        Ref<Root> rootRef(root);

        auto* joint = root->gameObject()->AddComponent<ConfigurableJoint>();
        created.emplace_back(joint);
        // Automatic anchoring would derive the connected anchor from the current poses. It is off
        // before Apply so that the saved anchor, or the one set below for a lost partner, stays in
        // force.
        joint->SetAutoConfigureConnectedAnchor(false);
        JointRecords::Apply(record.Save, *joint, connected);
        // For example, a Root saved at (5, 0, 0), unrotated and unscaled, with Anchor (0, 1, 0) is
        // held at the world point (5, 1, 0).
        if (partnerMissing) {
            // The saved connected anchor is in the lost partner's frame: fixed to the world, it would
            // pin the Root to an unrelated point. Hold it where it was saved instead.
            joint->SetConnectedAnchor(root->transform()->TransformPoint(record.Save.Anchor));
            context.Problem("joint of root " + root->GUID.ToString() + ": connected root " +
                            record.Save.ConnectedBodyGUID.value_or("") + " was not restored; fixed to the world");
        }

        if (connected) {
            connected->gameObject()->SetActive(true);
            SetFirstChildActive(*connected->gameObject(), true);
            ResetMass(*connected);
        }
        root->gameObject()->SetActive(true);
        Rigidbody* body = root->Rigidbody.get();
        if (body) ResetMass(*body);
        SetFirstChildActive(*root->gameObject(), true);
        if (body) {
            // The bodies must be non-kinematic for the joint to act on them; gravity stays off so
            // that they do not fall while it settles.
            body->SetIsKinematic(false);
            body->SetUseGravity(false);
        }
        if (connected) {
            connected->SetIsKinematic(false);
            connected->SetUseGravity(false);
        }

        // The cost grows with the number of joints: ten of them take 50 physics steps and 50
        // frames before the wake.
        for (int s = 0; s < kSettleSteps; ++s) co_await WaitForFixedUpdate{};
        for (int f = 0; f < kSettleFrames; ++f) co_await WaitForEndOfFrame{};

        if (Root* r = rootRef.get()) Freeze(*r, connectedRef.get());
    }

    co_await WaitForSeconds{kWakeDelaySeconds};
    Guarded(context, "waking", [&] { Wake(context); });

    for (const BearingRecord& record : context.BearingRecords) {
        Block* block = record.Block.get();
        if (block == nullptr) continue;
        const BearingSave& s = record.Save;
        // A side without a saved GUID becomes an empty text, which AttachBearingJoint ignores.
        AttachBearingJoint(BlockSide::Back, s.BackJointGUID.value_or(""), *block, created);
        AttachBearingJoint(BlockSide::Forward, s.ForwardJointGUID.value_or(""), *block, created);
        AttachBearingJoint(BlockSide::Up, s.UpJointGUID.value_or(""), *block, created);
        // The save calls this side Down and the block calls it Bottom; the other five names agree.
        AttachBearingJoint(BlockSide::Bottom, s.DownJointGUID.value_or(""), *block, created);
        AttachBearingJoint(BlockSide::Left, s.LeftJointGUID.value_or(""), *block, created);
        AttachBearingJoint(BlockSide::Right, s.RightJointGUID.value_or(""), *block, created);
    }
    // Must follow the joint loop, because it looks for the joints on the Roots where that loop
    // added them.
    Guarded(context, "suspensions", [&] { LinkSuspensions(context); });
    Guarded(context, "online groups", [&] { MergeJointGroups(created); });
}
