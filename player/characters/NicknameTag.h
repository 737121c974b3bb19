#pragma once
#include "engine/scene/Behaviour.h"

// Keeps a character's name text upright and turned to the camera the player sees through, so it reads
// left to right from any side (a text's glyphs run along its +X, read looking along its +Z).
class NicknameTag final : public Behaviour {
public:
    void LateUpdate() override;
};
