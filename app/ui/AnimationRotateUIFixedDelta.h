#pragma once
#include "engine/scene/Behaviour.h"

// A spinner that turns `Speed` degrees every frame about its back axis, whatever the frame time.
class AnimationRotateUIFixedDelta final : public Behaviour {
public:
    float Speed = 1;

    void Update() override;
};
