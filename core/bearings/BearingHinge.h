#pragma once

#include "core/BlockSide.h"

class Block;
class ConfigurableJoint;
class GameObject;
class Root;
struct BearingRoot;

// Hangs the new Root `made` on the bearing `bearingObject` on `side` of `baseBlock`: a joint on the new
// Root's object, connected to the base Root's body when it has one, with the anchor and relative pose
// the saves keep. The hinge turns about that side's axis only, with the drive of whatever controls the
// bearing (engine, seat, controller, or none), and is listed on the block and on the base Root. The new
// Root joins the base's online group and the base's cached hash is cleared. Returns the joint.
ConfigurableJoint& HangOnBearing(const BearingRoot& made, BlockSide side, Block& baseBlock, Root& baseRoot,
                                 const GameObject& bearingObject);
