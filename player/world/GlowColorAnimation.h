#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"

class Material;

// Pulses a material's "_GlowColorMult" between two colours, one way in 1 / speed seconds.
class GlowColorAnimation final : public Behaviour {
public:
    Color colorA, colorB;
    float speed = 0.0f;
    std::shared_ptr<Material> glowMaterial;
    void Update() override;
};
