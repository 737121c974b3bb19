/*
 * Builds the moving half of a suspension at run time and keeps its spring mesh stretched between
 * the two ends. A suspension placed here starts Initialize itself one frame after it is enabled;
 * with Send off, the caller passes the names to use. Initialize makes a new Root with a second
 * base on it, joins it to the carrying Root and announces both through the EventBus. Its steps
 * depend on each other: names are checked first, the Root is announced before its online part is
 * read, and the second base is placed before the joint's anchors are taken from it.
 */
#include "blocks/suspension/Suspension.h"

#include "core/records/extras/SuspensionExtra.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "blocks/suspension/SuspensionSecondBase.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/OnlineHooks.h"
#include "core/SerializableGuid.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/tools/GravityTool.h"
#include "core/events/MultiBlockRefEventArgs.h"
#include "core/events/NamedValueEventArgs.h"
#include "core/events/NewRootCreatedEventArgs.h"
#include "core/events/RootEventArgs.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"

namespace {

void LogKinematic(bool kinematic) { Debug::Log(std::string("newRigid.isKinematic ") + (kinematic ? "True" : "False")); }

}  // namespace

float Suspension::Stiffness() const {
    const ::ConfigurableJoint* joint = ConfigurableJoint.get();
    return joint ? joint->linearLimitSpring().spring : 0.0f;
}

void Suspension::SetStiffness(float value) {
    if (!std::isfinite(value)) {
        Debug::LogWarning("Suspension: ignored a non-finite stiffness");
        return;
    }
    ::ConfigurableJoint* joint = ConfigurableJoint.get();
    if (joint == nullptr) return;
    SoftJointLimitSpring spring = joint->linearLimitSpring();
    spring.spring = value;
    joint->SetLinearLimitSpring(spring);
    // A sleeping body would not react to the changed spring until something else woke it. The
    // joint sits on the new Root's object, so its own body is the second part and the connected
    // one is the carrying Root's, which may be missing.
    if (Rigidbody* own = joint->GetComponent<Rigidbody>()) own->WakeUp();
    if (Rigidbody* other = joint->connectedBody()) other->WakeUp();
    if (MultiBlock* item = GetComponentInParent<MultiBlock>(true)) item->ClearCachedHash();
}

float Suspension::SpringScale(float distance) const {
    // With the default fields, ends 0.5 apart give 0.2 + 0.5 * 1 / 0.5 = 1.2, and ends 0.25 apart
    // give 0.7. The floor at 0 keeps a negative offset from turning the mesh inside out.
    return std::max(0.0f, ScaleOffset + (distance + LengthOffset) * ScaleCoeff / kBaseDistance);
}

std::string Suspension::GetExtraJson() const { return SuspensionExtra{.Stiffness = Stiffness()}.ToJson(); }

void Suspension::OnEnable() {
    transform_ = transform();
    // With Send off nothing is started here, and the second part waits for a call to Initialize.
    if (Send && !initialized_) StartCoroutine(DelayedInit());
}

Routine Suspension::DelayedInit() {
    Debug::Log("DelayedInit Suspension");
    // The wait lets the creator finish setting up the item, so both conditions are tested again
    // afterwards. The empty names passed below are not read while Send is on, because Initialize
    // then makes its own guids.
    co_await WaitForNextFrame{};
    // A creator that turned Send off meanwhile (a peer's suspension) builds it with the peer's names.
    if (!initialized_ && Send) Initialize("", 0, "");
}

void Suspension::LateUpdate() {
    const Transform* start = SpringStart.get();
    const Transform* end = SpringEnd.get();
    Transform* spring = MiddleSpring.get();
    if (!start || !end || !spring) return;
    const float d = Vector3::Distance(start->position(), end->position());
    // The stretch is on local z because LookAt turns that axis towards the far end.
    spring->SetLocalScale({1, 1, SpringScale(d)});
    spring->LookAt(end->position(), Vector3::right);
}

void Suspension::Initialize(std::string_view rootGuid, int32_t onlineRootId, std::string_view secondBaseGuid) {
    Debug::Log("Suspension Initialize");
    if (initialized_) {
        Debug::LogWarning("Suspension: second part already built");
        return;
    }
    // A peer's names are checked before anything is made: a bad one leaves no half-built Root.
    std::optional<SerializableGuid> peerRoot, peerSecondBase;
    if (!Send) {
        peerRoot = SerializableGuid::FromString(rootGuid);
        peerSecondBase = SerializableGuid::FromString(secondBaseGuid);
        if (!peerRoot || !peerSecondBase) {
            Debug::LogWarning("Suspension Initialize: bad root or second base guid ('" + std::string(rootGuid) + "', '" +
                              std::string(secondBaseGuid) + "'), nothing built");
            return;
        }
    }
    // Passing the Root check below also proves that item is not null, which the event at the end
    // relies on.
    MultiBlock* item = GetComponentInParent<MultiBlock>(true);
    Root* carrying = item ? item->Root.get() : nullptr;
    if (carrying == nullptr) {
        Debug::LogError("Suspension Initialize: the suspension is on no Root");
        return;
    }
    // Set before the build starts, so a missing template or a taken cell is final: a later call
    // stops at the check above instead of trying again.
    initialized_ = true;
    Rigidbody* carryingBody = carrying->Rigidbody.get();
    const Transform* own = transform();
    const Vector3 up = own->up();
    const Vector3 anchorWorld = own->position() + up * kBaseDistance;

    // The new Root.
    GameObject* object = GameObject::Create("object");
    Rigidbody* body = object->AddComponent<Rigidbody>();
    Root* root = object->AddComponent<Root>();
    root->Rigidbody = body;
    // With Send off, peerRoot holds a value here, since the check above has already returned for a
    // bad name.
    root->GUID = Send ? SerializableGuid(Guid::NewGuid()) : *peerRoot;
    RootEventArgs registered;
    registered.Root = root;
    EventBus::DispatchEvent("RegisterRoot", registered);

    // Both stay -1 when the carrying Root has no online part. The owner also stays -1 when the
    // group cannot be looked up.
    int32_t owner = -1, groupId = -1;
    if (const OnlinePlayRoot* online = carrying->OnlinePlayRoot.get()) {
        groupId = online->GroupId;
        if (OnlineHooks::GetGroup)
            if (const std::optional<OnlineHooks::Group> group = OnlineHooks::GetGroup(groupId)) owner = group->OwnerActor;
    }
    NewRootCreatedEventArgs created;
    created.RootObject = object;
    created.OnlineId = onlineRootId;
    created.OwnerActor = owner;
    created.GroupId = groupId;
    created.FromNetwork = !Send;
    EventBus::DispatchEvent("OnNewRootCreated", created);

    // Held still while it is placed and joined, so that physics cannot move it half-built. The
    // final state is chosen after the joint is complete.
    body->SetIsKinematic(true);
    LogKinematic(true);
    // The new Root takes the carrying Root's exact pose, so at this moment a point has the same
    // local coordinates in both frames. The joint's axes and anchors below build on that.
    object->transform()->SetPositionAndRotation(carrying->transform()->position(), carrying->transform()->rotation());

    // The second base, flipped to face the suspension across the spring.
    GameObject* second = Instantiate(SecondBaseTemplate, object->transform());
    if (second == nullptr) {
        // A template fault: the empty Root goes again rather than stay a body with nothing on it.
        Debug::LogError("Suspension Initialize: no second base template \"" + SecondBaseTemplate + "\"");
        Destroy(object);
        return;
    }
    SecondBaseTransform = second->transform();
    // Half a turn about the local x axis reverses up and forward and keeps right.
    second->transform()->SetPositionAndRotation(anchorWorld, own->rotation() * Quaternion::AngleAxis(180.0f, Vector3::right));
    MultiBlock* secondItem = second->GetComponent<MultiBlock>();
    if (secondItem) {
        // The item must belong to the new Root before it is put there and counted in its mass.
        secondItem->SetRoot(root);
        if (!root->PutAndRecalculateMass(*secondItem, true)) {
            // The refused Put destroyed the second base with its item: no spring to hang.
            Debug::LogError("Suspension Initialize: the second base's cell is taken");
            Destroy(object);
            return;
        }
    }
    if (::SuspensionSecondBase* base = second->GetComponentInChildren<::SuspensionSecondBase>(true)) {
        // These links lead from the new Root to its second base and back to this suspension;
        // SuspensionJointCase follows them. SpringEnd also gives LateUpdate the far end it needs
        // before it can stretch the mesh.
        base->FirstBase = this;
        SpringEnd = base->SpringEnd;
        root->SuspensionSecondBase = base;
    }

    // The joint: slides only along the axes of the carrying Root that the suspension's up follows.
    auto* joint = object->AddComponent<::ConfigurableJoint>();
    ConfigurableJoint = joint;
    joint->SetConnectedBody(carryingBody);
    joint->SetEnableCollision(true);
    const Vector3 localUp = carrying->transform()->InverseTransformDirection(up);
    using M = ConfigurableJointMotion;
    // An up of (0, 1, 0) in the carrying Root's frame limits y and locks x and z. The absolute
    // value treats a suspension pointing down the same way, and the 0.5 threshold absorbs small
    // rotation errors. These axes fit the joint because both Roots have the same rotation here.
    joint->SetXMotion(std::fabs(localUp.x) > 0.5f ? M::Limited : M::Locked);
    joint->SetYMotion(std::fabs(localUp.y) > 0.5f ? M::Limited : M::Locked);
    joint->SetZMotion(std::fabs(localUp.z) > 0.5f ? M::Limited : M::Locked);
    joint->SetAngularXMotion(M::Locked);
    joint->SetAngularYMotion(M::Locked);
    joint->SetAngularZMotion(M::Locked);
    joint->SetEnablePreprocessing(false);
    joint->SetProjectionMode(JointProjectionMode::PositionAndRotation);
    joint->SetLinearLimitSpring({kSpring, kDamper});
    // The bodies may part by 0.01 along the free axis before the limit spring set above starts to
    // pull them back. Since the spring is not 0 the limit is soft, so stiffness decides how far
    // the suspension travels.
    joint->SetLinearLimit({0.01f, 0.0f, 0.0f});
    // Must be off, or the joint would work out the connected anchor itself in place of the one set
    // below.
    joint->SetAutoConfigureConnectedAnchor(false);
    joint->SetAnchor(object->transform()->InverseTransformPoint(second->transform()->position()));
    SavedAnchor = carrying->transform()->InverseTransformPoint(anchorWorld);
    // Without a connected body the joint is tied to the world, so the anchor is then given in
    // world space. SavedAnchor stays in the carrying Root's frame in both cases.
    joint->SetConnectedAnchor(carryingBody ? SavedAnchor : anchorWorld);
    root->SavedAnchor = SavedAnchor;
    carrying->SuspensionJoints.emplace_back(joint);

    // The new Root's pose is kept relative to the carrying body, or as a plain world pose when
    // there is none.
    if (carryingBody) {
        const Transform* ct = carryingBody->transform();
        root->RelativePosition = ct->InverseTransformPoint(object->transform()->position());
        root->RelativeRotation = Quaternion::Inverse(ct->rotation()) * object->transform()->rotation();
    } else {
        root->RelativePosition = object->transform()->position();
        root->RelativeRotation = object->transform()->rotation();
    }

    // A suspension placed on a held machine is held with it; else the new body follows the carrying one.
    GravityTool* gravity = GravityTool::Instance();
    if (carryingBody && carryingBody->isKinematic() && gravity && gravity->IsLifting()) {
        gravity->TrackRigidbody(*body);
        LogKinematic(body->isKinematic());
    } else {
        // With a carrying body its state is copied. Without one, an online game leaves the new
        // body dynamic only where the suspension was placed and the local player owns the group:
        // owner 3 with local player 3 and Send on is dynamic, local player 2 is kinematic. Offline
        // it is dynamic.
        bool kinematic = false;
        if (carryingBody) kinematic = carryingBody->isKinematic();
        else if (OnlineHooks::Online())
            kinematic = !Send || owner != *OnlineHooks::LocalActorNumber();
        body->SetIsKinematic(kinematic);
        LogKinematic(kinematic);
    }

    // The online part is looked up on the new Root only now, after "OnNewRootCreated" gave
    // listeners the chance to add one. The new Root then joins the carrying Root's group.
    if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get())
        if (OnlineHooks::SetGroup) OnlineHooks::SetGroup(online->Id, groupId);
    carrying->ClearCachedHashDelayed();

    if (secondItem) {
        if (Send) {
            const OnlinePlayRoot* online = root->OnlinePlayRoot.get();
            if (!online) Debug::Log("NO ONLINE PLAY ROOT FOUND");
            // The copy made from the template needs a guid of its own, set before the events below
            // carry it.
            secondItem->GUID = Guid::NewGuid();
            NamedValueEventArgs args;
            args.SecondBaseGuid = secondItem->GUID.ToString();
            args.RootGuid = root->GUID.ToString();
            args.OnlineRootId = online ? online->Id : 0;
            args.FirstBaseGuid = item->GUID.ToString();
            // Raised only on the placing side. It carries the Root guid, online id and second base
            // guid that Initialize takes, so a receiver can build the same part under the same
            // names without raising this event again.
            EventBus::DispatchEvent("SuspensionInitialized", args);
        } else {
            secondItem->GUID = *peerSecondBase;
        }
        SecondBaseGUID = secondItem->GUID.ToString();
        MultiBlockRefEventArgs args;
        args.MultiBlock = secondItem;
        // Registered last, with its final guid and Root in place, whichever side built it.
        EventBus::DispatchEvent("RegisterMultiblock", args);
    }
}
