/*
 * Joins a freshly made Root to the Root that carries the bearing. HangOnBearing adds the joint,
 * settles the connection and the saved pose, then lets ConfigureHinge set the axes, drive and
 * anchor and list the joint where others look it up. The new Root and the bearing must already be
 * in place, because every anchor and relative pose is computed from their current transforms.
 */
#include "core/bearings/BearingHinge.h"

#include "app/services/GameConstants.h"
#include "core/Block.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/bearings/BearingRoot.h"
#include "core/components/OnlinePlayRoot.h"
#include "engine/physics/Rigidbody.h"  // complete before ConfigurableJoint.h
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

void ConfigureHinge(ConfigurableJoint& joint, BlockSide side, Block& baseBlock, Root& baseRoot,
                    const GameObject& bearingObject, const Transform& newRoot) {
    using M = ConfigurableJointMotion;
    // All three turns are locked first, so the switch only has to free one: for Up, Y turns while
    // X and Z stay locked.
    joint.SetAngularXMotion(M::Locked);
    joint.SetAngularYMotion(M::Locked);
    joint.SetAngularZMotion(M::Locked);
    switch (side) {
        case BlockSide::Up:
        case BlockSide::Bottom: joint.SetAngularYMotion(M::Free); break;
        case BlockSide::Left:
        case BlockSide::Right: joint.SetAngularXMotion(M::Free); break;
        case BlockSide::Back:
        case BlockSide::Forward: joint.SetAngularZMotion(M::Free); break;
    }
    // JointData::FromRoot later finds the carrying block and face by comparing this very pointer.
    baseBlock.SetJointBySide(side, &joint);
    baseRoot.BearingJoints.emplace_back(&joint);
    joint.SetXMotion(M::Locked);
    joint.SetYMotion(M::Locked);
    joint.SetZMotion(M::Locked);
    // Kept when no Bearing is found or no flag is set.
    JointDrive drive = GameConstants::FreeBearingDrive;
    if (const Bearing* bearing = bearingObject.GetComponentInChildren<Bearing>(true)) {
        if (bearing->IsControlledByEngine) drive = GameConstants::EngineBearingDrive;
        else if (bearing->IsControlledBySeat) drive = GameConstants::SeatBearingDrive;
        else if (bearing->IsControlledByController) drive = GameConstants::ControllerBearingDrive;
    }
    joint.SetAngularXDrive(drive);
    joint.SetAngularYZDrive(drive);
    joint.SetEnableCollision(true);
    joint.SetAnchor(newRoot.InverseTransformPoint(baseBlock.transform()->position()));
}

}  // namespace

ConfigurableJoint& HangOnBearing(const BearingRoot& made, BlockSide side, Block& baseBlock, Root& baseRoot,
                                 const GameObject& bearingObject) {
    Root* root = made.Root;
    Transform* rootTransform = made.Object->transform();
    auto* joint = made.Object->AddComponent<ConfigurableJoint>();
    joint->SetMassScale(1);
    joint->SetAutoConfigureConnectedAnchor(false);
    const Transform* bearing = bearingObject.transform();
    // A quarter unit behind the bearing along its forward: at (0, 0, 1) facing +Z the anchor is
    // (0, 0, 0.75).
    const Vector3 anchor = bearing->position() - bearing->forward() * 0.25f;
    root->SavedAnchor = baseRoot.transform()->InverseTransformPoint(anchor);
    if (Rigidbody* baseBody = baseRoot.Rigidbody.get()) {
        joint->SetConnectedBody(baseBody);
        // With a body the anchor is local to the base Root; without one it is given in world
        // space.
        joint->SetConnectedAnchor(root->SavedAnchor);
        root->RelativePosition = rootTransform->InverseTransformPoint(baseBody->transform()->position());
        // The turn from base to new Root: yaws of 30 and 90 degrees give 60.
        root->RelativeRotation = Quaternion::Inverse(baseBody->transform()->rotation()) * rootTransform->rotation();
    } else {
        joint->SetConnectedAnchor(anchor);
        root->RelativePosition = rootTransform->position();
        root->RelativeRotation = rootTransform->rotation();
    }
    ConfigureHinge(*joint, side, baseBlock, baseRoot, bearingObject, *rootTransform);

    if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get())
        if (OnlineHooks::SetGroup) OnlineHooks::SetGroup(online->Id, made.GroupId);
    baseRoot.ClearCachedHash();
    return *joint;
}
