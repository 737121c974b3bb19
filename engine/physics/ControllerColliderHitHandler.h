#pragma once
#include "engine/scene/Component.h"

struct ControllerColliderHit;

/// Deprecated: override Component::OnControllerColliderHit instead. A component that still derives
/// from this overrides both with one function, so it keeps receiving the controller's hits.
class [[deprecated("override Component::OnControllerColliderHit instead")]] ControllerColliderHitHandler {
public:
    virtual ~ControllerColliderHitHandler() = default;
    virtual void OnControllerColliderHit(const ControllerColliderHit& hit) = 0;
};
