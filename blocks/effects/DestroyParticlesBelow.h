#pragma once

#include <vector>

#include "engine/render/Particle.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class ParticleSystem;

// Next to a particle system: every 0.1 s, kills the live particles below destroyBelow (a particle
// exactly at it lives).
class DestroyParticlesBelow final : public Behaviour {
public:
    Ref<ParticleSystem> m_System;
    std::vector<Particle> _particles;
    float destroyBelow = 0;

    void Start() override { StartCulling(); }
    void StartCulling();
    void CullParticles();
};
