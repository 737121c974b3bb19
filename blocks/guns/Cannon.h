#pragma once

#include <memory>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class MultiSignalReceiver;
class Transform;

// An instant shot along the barrel: recoil on the own assembly and "OnCannonShoot" (the build
// controller resolves the hit). Fires on any true while not cooling down, and again every
// ShootCullDown seconds while the input stays on.
class Cannon final : public Behaviour {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<GameObject> MuzzleEffect;
    std::shared_ptr<const AudioClip> ShootSound;
    Ref<::AudioSource> AudioSource;
    float ShootCullDown = 1;
    float RecoilForce = 10000;
    float RayLength = 100;
    Ref<Transform> Muzzle;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    bool isCoolingDown() const { return isCoolingDown_; }
    void Init();
    bool initialized() const { return initialized_; }
    void Shoot();
    // Flash and sound; also what the other players' copy of a cannon that fired shows.
    void VisualAudioEffects();

    void Awake() override;
    void OnDisable() override;

private:
    friend Routine CannonCooldown(Ref<Cannon> self, float seconds);
    bool isCoolingDown_ = false;
    bool isOn_ = false;
    bool initialized_ = false;
};
