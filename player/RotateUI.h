#pragma once

#include "engine/scene/Behaviour.h"

// A slowly spinning icon: turns about its own back axis.
class RotateUI final : public Behaviour {
public:
    float Speed = 1.0f;  // degrees per second

    void Update() override;
};
