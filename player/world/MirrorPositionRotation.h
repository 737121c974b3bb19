#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// Copies another object's world pose every frame; hides itself once that object is gone.
class MirrorPositionRotation final : public Behaviour {
public:
    Ref<Transform> Target;
    void Update() override;
};
