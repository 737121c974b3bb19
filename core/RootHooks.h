#pragma once

#include <functional>

#include "engine/math/Vector3.h"

class ConfigurableJoint;
class MultiBlock;
class Root;

// Services above the model that a Root reports to: the mass service, the registry of Roots and the
// save service's ground Root. The composition root installs them; empty means no service.
struct RootHooks {
    static inline std::function<void(Root&)> AddToMassService;       // from Root::Start
    static inline std::function<void(Root&)> RemoveFromMassService;  // from Root::OnDestroy
    static inline std::function<void(Root&)> RemoveFromRegistry;     // from Root::OnDestroy, last
    static inline std::function<Root*()> GroundRoot;                 // the world's ground Root, or null
    // The joint of the suspension device on a Suspension item (it sits on the second base's Root, not
    // under the item) and its saved anchor: the connected anchor point in its carrying Root's frame.
    struct SuspensionJointInfo {
        ConfigurableJoint* joint = nullptr;
        Vector3 savedAnchor;
    };
    static inline std::function<SuspensionJointInfo(const MultiBlock&)> SuspensionJoint;
};
