#pragma once

#include "engine/scene/Behaviour.h"

// Turns its object to face the main camera every frame (upside down: the world's down is its up).
class Billboard final : public Behaviour {
public:
    void Update() override;
};
