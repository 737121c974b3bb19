#pragma once
#include "engine/scene/Behaviour.h"

// Turns its object slowly (2 degrees a second) about its own upright axis.
class Rotate final : public Behaviour {
public:
    void Update() override;
};
