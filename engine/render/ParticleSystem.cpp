/*
 * Runs a particle simulation in which Update and Simulate both feed Step, which ages and moves
 * particles, then emits new ones through Emit and EmitOne. Three flags steer it: Update steps only
 * while playing_ is set, and Step emits only while emitting_ is set. The control calls change
 * these flags through ForEach, for one system or its whole subtree.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/render/detail/RegistryLists.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {
const Vector3 kGravity{0.0f, -9.81f, 0.0f};
}

// Copies settings only: the copy starts stopped, without particles, and with its own unregistered
// slot.
ParticleSystem::ParticleSystem(const ParticleSystem& other) : Component(other), main(other.main), emission(other.emission) {}

ParticleSystem::~ParticleSystem() { detail::ParticleSystemList().Remove(registrySlot_); }

template <class Fn>
void ParticleSystem::ForEach(bool withChildren, Fn fn) {
    if (!withChildren || !gameObject()) {
        fn(*this);
        return;
    }
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true)) fn(*ps);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (!ps.playing_ || !ps.emitting_) {
            // Resuming from pause keeps the clock and the emission debt. A system that is already
            // emitting is left alone, while one playing out its last particles restarts its clock
            // and keeps them.
            if (!ps.paused_) {
                ps.time_ = 0.0f;
                ps.emitDebt_ = 0.0f;
            }
        }
        ps.playing_ = true;
        ps.emitting_ = true;
        ps.paused_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, [behavior](ParticleSystem& ps) {
        ps.emitting_ = false;
        ps.paused_ = false;
        if (behavior == StopBehavior::StopEmittingAndClear) ps.particles_.clear();
        // Surviving particles need Update to age them, so playing_ stays set until Step finds none
        // left. This also sets a paused system with live particles moving again.
        ps.playing_ = !ps.particles_.empty();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        if (!ps.playing_) return;
        ps.playing_ = false;
        ps.paused_ = true;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        if (!ps.emitting_) ps.playing_ = false;
    });
}

void ParticleSystem::EmitOne() {
    if (int(particles_.size()) >= std::max(main.maxParticles, 0)) return;
    Particle p;
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && gameObject()) {
        p.position = transform()->position();
        p.velocity = transform()->forward() * main.startSpeed;
    } else {
        p.position = Vector3::zero;
        p.velocity = Vector3::forward * main.startSpeed;
    }
    p.color = main.startColor;
    p.size = main.startSize;
    p.startLifetime = p.remainingLifetime = main.startLifetime;
    if (p.remainingLifetime > 0.0f) particles_.push_back(p);
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;
    // Existing particles move first, so the ones emitted this step start at the emitter.
    Vector3 g = kGravity * main.gravityModifier;
    // Gravity points down in the world, so local-space particles need it turned into the system's
    // own axes to fall straight when the object is tilted.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && gameObject())
        g = transform()->InverseTransformDirection(g);
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (emitting_) {
        float emitTime = dt;
        time_ += dt;
        if (time_ >= main.duration) {
            if (main.loop && main.duration > 0.0f) {
                time_ = std::fmod(time_, main.duration);
            } else {
                // Only the part of the step before the end emits: with duration 5, time 4.9 and dt
                // 0.3, the clock reaches 5.2 and emitTime shrinks to 0.1. A looping system with
                // zero duration also lands here, avoiding fmod by zero.
                emitTime -= time_ - main.duration;
                time_ = main.duration;
                emitting_ = false;
            }
        }
        if (emission.enabled && emission.rateOverTime > 0.0f && emitTime > 0.0f) {
            // Carries fractions between steps: at rate 10 and dt 0.016 each step adds 0.16, so the
            // seventh reaches 1.12, emits one and keeps 0.12.
            emitDebt_ += emission.rateOverTime * emitTime;
            // A hair of slack so float rounding of the frame times never loses a due particle.
            const int n = int(emitDebt_ + 1e-4f);
            // May go slightly negative after the slack, which keeps the average rate right.
            // Particles refused at maxParticles are deducted too, so no burst follows once room
            // appears.
            emitDebt_ -= float(n);
            Emit(n);
        }
    }
    // Tested after emission, so a run whose final step still emits keeps playing until those
    // particles die.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Simulate(float seconds) { Step(seconds * main.simulationSpeed); }

void ParticleSystem::Update() {
    if (!playing_) return;
    Step(Time::deltaTime() * main.simulationSpeed);
}

int ParticleSystem::GetParticles(std::span<Particle> out) const {
    const size_t n = std::min(out.size(), particles_.size());
    std::copy_n(particles_.begin(), n, out.begin());
    return int(n);
}

void ParticleSystem::SetParticles(std::span<const Particle> particles, int size) {
    const size_t n = std::min({size_t(std::max(size, 0)), particles.size(), size_t(std::max(main.maxParticles, 0))});
    particles_.clear();
    for (size_t i = 0; i < n; ++i)
        if (particles[i].remainingLifetime > 0.0f) particles_.push_back(particles[i]);
    if (!particles_.empty() && !paused_) playing_ = true;
}

void ParticleSystem::OnEnable() {
    detail::ParticleSystemList().Add(this, registrySlot_);
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    detail::ParticleSystemList().Remove(registrySlot_);
    // Leaves all three flags false, so the next Play starts from time zero.
    Stop(false, StopBehavior::StopEmittingAndClear);
}
