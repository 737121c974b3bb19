#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Material;
class MeshRenderer;

// On the jet template: gives the flame its default material when the jet starts, whatever a
// previous look left on the renderer.
class JetEngineInit final : public Behaviour {
public:
    std::shared_ptr<Material> FlameMaterialDefault;
    Ref<MeshRenderer> FlameRenderer;

    void Start() override;
};
