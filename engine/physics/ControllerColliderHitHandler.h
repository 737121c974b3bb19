#pragma once

struct ControllerColliderHit;

/// Implemented by components that want the contacts of a CharacterController on their object:
/// Move calls OnControllerColliderHit once per contact, after the move, in contact order.
class ControllerColliderHitHandler {
public:
    virtual ~ControllerColliderHitHandler() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};
