#pragma once
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleSystemSimulationSpace.h"
#include "engine/render/detail/Registry.h"
#include "engine/scene/Component.h"

// Particle data with a small simulation, stepped in Update by the scaled frame time: emission at
// rateOverTime while emitting, then per particle: life runs down, gravity (0, -9.81, 0) times
// gravityModifier accelerates it, velocity moves it; particles whose life is over are removed.
// New particles start at the system's origin moving along its forward axis at startSpeed.
//
// States: playing (time runs, emits until duration unless loop), paused (frozen), stopped
// (not emitting; isPlaying stays true while particles live after Stop with StopEmitting, as
// after a non-looping run's end). Activating the object plays when playOnAwake; deactivating it
// stops and clears, so switching an effect off and on restarts it.
class ParticleSystem final : public Component {
public:
    struct MainModule {
        float duration = 5.0f;  // seconds of emission per cycle
        bool loop = true;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white;
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        float simulationSpeed = 1.0f;
        bool playOnAwake = true;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
    };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;

    // withChildren: also the particle systems below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits count particles now (capped by maxParticles), playing or not.
    void Emit(int count);
    // Advances the simulation by `seconds` now, whatever the state (a paused system stays paused).
    void Simulate(float seconds);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }

    // Copies up to out.size() live particles into out; returns how many were copied.
    int GetParticles(std::span<Particle> out) const;
    // The live particles become the first `size` entries (capped by maxParticles); those whose
    // remainingLifetime is <= 0 die at once. A stopped system given particles plays them out.
    void SetParticles(std::span<const Particle> particles, int size);
    void SetParticles(std::span<const Particle> particles) { SetParticles(particles, int(particles.size())); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float dt);
    void EmitOne();
    template <class Fn>
    void ForEach(bool withChildren, Fn fn);

    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;  // fractional particles owed by rateOverTime
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    detail::RegistrySlot registrySlot_;
};
