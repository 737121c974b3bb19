#pragma once

#include <string_view>
#include <vector>

#include "core/BlockSide.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

class Block;
class ConfigurableJoint;
class ConnectionRules;
class Rigidbody;
struct RestoreContext;

// Finishes a restored machine: re-makes the signal links, applies device state a second time,
// re-creates the joints one at a time (only the two bodies of the current joint awake, 5 physics
// steps and 5 frames of settling each, then frozen back at their saved poses), then wakes every
// dynamic Root, dynamic-only ones first, and hands the joints to the bearings that own them.
class JointRestorer {
public:
    static constexpr int kSettleSteps = 5;
    static constexpr int kSettleFrames = 5;
    static constexpr float kWakeDelaySeconds = 1.0f;

    // `context` must outlive the routine (the caller waits for it).
    static Routine RestoreJointsRoutine(RestoreContext& context, ConnectionRules* rules);

    // Stores on `side` of `block` the first created joint whose Root has the GUID text, and lists it
    // in the block's Root's BearingJoints. An empty text, or one no joint matches, does nothing.
    static void AttachBearingJoint(BlockSide side, std::string_view guidText, Block& block,
                                   const std::vector<Ref<ConfigurableJoint>>& joints);
};
