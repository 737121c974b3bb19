#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class MultiSignalReceiver;
class Transform;

// Fires a pooled potato on each rising edge of its input, unless it is cooling down.
class PotatoGun final : public Behaviour {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<GameObject> MuzzleEffect;
    std::shared_ptr<const AudioClip> ShootSound;
    Ref<::AudioSource> AudioSource;
    float ShootCullDown = 1;
    float RecoilForce = 3000;
    float BulletSpeed = 20;
    Ref<Transform> Muzzle;
    Ref<GameObject> PotatoTemplate;  // potatoes come from the PotatoPool

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    // By the last shot's time on the game clock: a gun switched off while cooling comes out of it.
    bool isCoolingDown() const;
    void Init();
    bool initialized() const { return initialized_; }
    void Shoot();

    void Awake() override;
    void OnDisable() override;

private:
    float lastShotTime_ = -1e9f;
    bool isOn_ = false;
    bool initialized_ = false;
};
