#pragma once

#include <memory>
#include <string>

#include "core/build/IBuildTool.h"
#include "engine/scene/Ref.h"

class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class Transform;

// The potato gun held in hand: a tap fires a pooled potato from the muzzle.
class PotatoGunHandTool final : public IBuildTool {
public:
    Ref<GameObject> GunModel;
    Ref<GameObject> MuzzleEffect;
    Ref<Transform> Muzzle;
    float ShotSpeed = 50;
    Ref<::Animator> Animator;
    std::shared_ptr<AudioClip> ShootSound;
    Ref<::AudioSource> Audio;
    // Whether the potato gun is used from the hand (else the placeable block); for the whole run.
    static inline bool HandMode = false;

    void Enter(const std::string& itemData) override;
    void FixedTick() override {}
    void Use() override;
    void Exit() override;
    void Tick() override {}
};
