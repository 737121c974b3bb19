#pragma once

#include <functional>

class Root;

// Services above the model that a Root reports to: the mass service, the registry of Roots and the
// save service's ground Root. The composition root installs them; empty means no service.
struct RootHooks {
    static inline std::function<void(Root&)> AddToMassService;       // from Root::Start
    static inline std::function<void(Root&)> RemoveFromMassService;  // from Root::OnDestroy
    static inline std::function<void(Root&)> RemoveFromRegistry;     // from Root::OnDestroy, last
    static inline std::function<Root*()> GroundRoot;                 // the world's ground Root, or null
};
