#pragma once

#include <functional>

#include "core/bearings/JointData.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Coroutine.h"

class ConfigurableJoint;
class OnlinePlayRoot;

// Rebuilds the joint that holds an online Root from the master's JointData: both bodies are held
// kinematic, the Root is put where the joint wants it, the joint settles for a few steps with
// gravity off, then the Root goes to the master's pose and, a second later, back to normal. Runs on
// the bus's object. While another restore holds the connected Root this one waits, up to
// kWaitForConnectedSeconds; the completion gets the new joint (not called when the connected Root
// is missing or stays held).
class RootJointRestore {
public:
    static constexpr int kPhysicsSteps = 5;
    static constexpr int kFrameEnds = 5;
    static constexpr float kHoldSeconds = 1.0f;
    static constexpr float kWaitForConnectedSeconds = 10.0f;
    using Completion = std::function<void(ConfigurableJoint& joint)>;

    static Coroutine Start(JointData data, OnlinePlayRoot& root, Vector3 worldPosition, Quaternion worldRotation,
                           Completion done);
    // Takes the Root's own configurable joint out of its carrier's bearing list and destroys it.
    // `log` is the line's prefix ("removing: "); answers whether there was a joint.
    static bool RemoveOwnJoint(OnlinePlayRoot& root, const char* log, const char* listedLog);
};
