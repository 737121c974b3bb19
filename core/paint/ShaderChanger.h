#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Renderer;

// Switches template materials to the paintable shader the app preferences choose. It edits the
// shared material, so every user of that material changes with it.
class ShaderChanger : public Behaviour {
public:
    std::vector<Ref<Renderer>> Renderers;

    void Apply();
    void Awake() override { Apply(); }
};
