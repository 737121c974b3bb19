#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class Collider;

// The fuse length the mortar writes into a new shell (local and online shells both carry it).
class MortarProjectileDelay final : public Behaviour {
public:
    float Delay = 3;
};

// The local mortar shell: a free body that arms on its first contact, explodes Delay seconds later
// (throwing bodies around it and hitting up to 15 items drawn at random) and is gone 10 s after
// launch whatever happened.
class MortarProjectile final : public Behaviour {
public:
    static constexpr float kLifetime = 10;
    static constexpr float kRadius = 10;
    static constexpr int kSlots = 100;
    static constexpr int kDraws = 15;
    static constexpr const char* kGroundEffect = "Prefabs/Effects/FX_explosion_03_a";
    static constexpr const char* kAirEffect = "Prefabs/Effects/FX_explosion_air_03_a";

    std::vector<std::shared_ptr<const AudioClip>> ShootSounds;
    std::shared_ptr<const AudioClip> ExplosionSound;
    float Delay = 2;
    float ExplosionSpeed = 25;

    bool hasCollided() const { return _hasCollided; }
    bool exploded() const { return exploded_; }

    // Once per shell: the blast (Detonate) at the shell's position.
    void Explode();
    // The blast itself: throws, sound, block hits and the effect (returned, or null without a pool).
    GameObject* Detonate();
    // A blast at the shell's position: throws the free bodies around it, plays the sound, hits
    // items when `damage` (the online shell's copies on other devices only show it) and shows
    // the ground or air effect.
    static GameObject* Blast(GameObject& shell, float explosionSpeed, const std::shared_ptr<const AudioClip>& sound,
                             bool damage);

    void OnEnable() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The block hits of one blast on its 100-slot buffer (empty slots waste a draw).
    static void HitBlocks(const std::array<Ref<Collider>, kSlots>& slots);

private:
    friend Routine LifetimeRoutine(MortarProjectile& self);
    bool _hasCollided = false;
    bool exploded_ = false;
    bool expired_ = false;
};
