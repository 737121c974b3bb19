#pragma once

#include "core/BlockSide.h"

class Block;
class ConfigurableJoint;
class GameObject;
class Root;
class Transform;

// The hinge a new Root hangs on from a bearing on `side` of `baseBlock`: it turns about that side's axis
// only, with the drive of whatever controls the bearing (engine, seat, controller, or none), and is anchored
// at the base block. The joint is listed on the block and on the base Root.
void ConfigureBearingHinge(ConfigurableJoint& joint, BlockSide side, Block& baseBlock, Root& baseRoot,
                           const GameObject& bearingObject, const Transform& newRoot);
