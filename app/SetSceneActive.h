#pragma once
#include "engine/scene/Behaviour.h"

// Placed in a world scene loaded on top of the core scene: when it starts, the last loaded scene
// becomes the active one, so objects made from then on (placed machines, restored Roots) belong to
// the world.
class SetSceneActive final : public Behaviour {
public:
    void Start() override;
};
