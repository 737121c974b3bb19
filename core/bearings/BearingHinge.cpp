#include "core/bearings/BearingHinge.h"

#include "app/services/GameConstants.h"
#include "core/Block.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void ConfigureBearingHinge(ConfigurableJoint& joint, BlockSide side, Block& baseBlock, Root& baseRoot,
                           const GameObject& bearingObject, const Transform& newRoot) {
    using M = ConfigurableJointMotion;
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
    baseBlock.SetJointBySide(side, &joint);
    baseRoot.BearingJoints.emplace_back(&joint);
    joint.SetXMotion(M::Locked);
    joint.SetYMotion(M::Locked);
    joint.SetZMotion(M::Locked);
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
