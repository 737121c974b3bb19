#pragma once
#include <cstdint>

class Rigidbody;
class Collider;

namespace detail {

/// What the filters and contact code need to know about one Bullet collision object; its user
/// pointer points here. Kept up to date by the physics world.
struct ObjectInfo {
    Rigidbody* body = nullptr;          ///< the body object itself, or the body a trigger follows
    Collider* collider = nullptr;       ///< standalone colliders (static, trigger, controller)
    std::uint32_t layerBits = 1;        ///< layers present (a compound may hold several)
    std::uint32_t collideBits = ~0u;    ///< layers any of them collides with
    bool isBody = false;                ///< this is a Rigidbody's compound
    bool trigger = false;
    bool controller = false;            ///< a CharacterController's capsule
    bool dynamic = false;               ///< moved by the solver
    bool moving = false;                ///< dynamic, kinematic, following a body, or a controller
    bool noContacts = false;            ///< detectCollisions off
    bool childFilter = false;           ///< contacts must be filtered per compound child
    /// Contact hooks (detail::kHookCollisionAny / kHookTriggerAny bits) some component would receive
    /// from this object's contacts: on its colliders' objects or their body's object. Pairs where
    /// neither side has the bit are not gathered.
    std::uint16_t receivers = 0;
    /// The one collider of this object (a standalone collider, or a body with a single compound
    /// child) and its serial, so contacts need not look it up per point; nullptr for compounds.
    Collider* only = nullptr;
    std::uint32_t onlySerial = 0;
};

}  // namespace detail
