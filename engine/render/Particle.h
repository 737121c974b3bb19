#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

// One live particle, as ParticleSystem::GetParticles/SetParticles exchange them. Position and
// velocity are in the system's simulation space. A particle whose remainingLifetime is <= 0 dies.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color = Color::white;
    float size = 1.0f;
    float remainingLifetime = 0.0f;  // seconds
    float startLifetime = 0.0f;      // seconds
};
