#pragma once

#include "engine/scene/Behaviour.h"

// On the world's ground object: hands its Root to the save service when created.
class AssignGroundRoot final : public Behaviour {
public:
    void Awake() override;
};
