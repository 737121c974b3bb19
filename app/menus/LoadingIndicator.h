#pragma once

#include "engine/scene/Behaviour.h"

// The spinner of a loading overlay: turns its rectangle about Z.
class LoadingIndicator final : public Behaviour {
public:
    float Speed = -200.0f;  // degrees per second

    void Update() override;
};
