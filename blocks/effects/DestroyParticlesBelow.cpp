/*
 * Culls particles on a repeating timer by copying them out, marking the low ones as expired and
 * writing all of them back.
 */
#include "blocks/effects/DestroyParticlesBelow.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

void DestroyParticlesBelow::StartCulling() {
    m_System = GetComponent<ParticleSystem>();
    // Sized once for the system's maximum; a negative maximum becomes 0, as the cast would turn it
    // into a huge size.
    if (ParticleSystem* system = m_System.get()) _particles.resize(static_cast<size_t>(std::max(system->main.maxParticles, 0)));
    InvokeRepeating([this] { CullParticles(); }, 0.0f, 0.1f);
}

void DestroyParticlesBelow::CullParticles() {
    ParticleSystem* system = m_System.get();
    if (!system) return;
    const int n = system->GetParticles(_particles);
    for (int i = 0; i < n; ++i)
        if (_particles[static_cast<size_t>(i)].position.y < destroyBelow) _particles[static_cast<size_t>(i)].remainingLifetime = -1;
    system->SetParticles(_particles, n);
}
