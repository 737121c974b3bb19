#pragma once

#include "engine/scene/Behaviour.h"

// Sways its object's yaw back and forth: every frame the yaw becomes the current yaw plus
// sin(real seconds since start-up) x rotate_amount; pitch and roll are kept.
class scr_camera final : public Behaviour {
public:
    float rotate_amount = 0;
    void Update() override;
};
