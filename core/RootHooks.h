#pragma once

#include <functional>

#include "engine/math/Vector3.h"

class Connection;
class ConfigurableJoint;
class MultiBlock;
class Rigidbody;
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

    // Removal: the connection rules' Disconnect (from, to).
    static inline std::function<void(Connection& from, Connection& to)> Disconnect;
    // The other half of a suspension: a suspension's second base item or a second base's suspension
    // item, or null; with `unlink` the two forget each other.
    static inline std::function<MultiBlock*(MultiBlock& item, bool unlink)> SuspensionPartner;
    // Whether the item carries one of the devices whose signal links go when it is deleted
    // (engines, switches, push buttons, sensors).
    static inline std::function<bool(const MultiBlock& item)> HasLinkedDevice;
    // The local player leaves the seat it sits in (the seat controller's EjectLocalPlayer).
    static inline std::function<void()> LeaveSeat;
};
