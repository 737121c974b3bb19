#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The follow camera of a seated player: trails its target, zooms in steps, and leaves the view to
// the player's hand for TimeToEnableFollow seconds after the last manual input.
class SmoothFollow final : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float ZoomMultiplier = 1.0f;
    float ZoomMultiplierSmooth = 1.0f;
    float LastTouchTime = 0.0f;
    float TimeToEnableFollow = 6.0f;

    void LateUpdate() override;
};
