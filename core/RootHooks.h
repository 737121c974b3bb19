#pragma once

#include <functional>
#include <optional>

#include "engine/math/Vector3.h"

class MultiBlock;
class Root;

// Services above the model that a Root reports to: the mass service, the registry of Roots and the
// save service's ground Root. The composition root installs them; empty means no service.
struct RootHooks {
    static inline std::function<void(Root&)> AddToMassService;       // from Root::Start
    static inline std::function<void(Root&)> RemoveFromMassService;  // from Root::OnDestroy
    static inline std::function<void(Root&)> RemoveFromRegistry;     // from Root::OnDestroy, last
    static inline std::function<Root*()> GroundRoot;                 // the world's ground Root, or null
    // The saved anchor of the suspension device on a Suspension item (the connected anchor point in
    // its carrying Root's frame), or none.
    static inline std::function<std::optional<Vector3>(const MultiBlock&)> SuspensionAnchor;
};
