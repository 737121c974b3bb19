#pragma once

#include "engine/scene/Behaviour.h"

// Draws its object's mesh in another render order: its renderer's own material gets RenderQueue.
class OverrideRenderQueue final : public Behaviour {
public:
    int RenderQueue = 3100;

    void Start() override;
};
