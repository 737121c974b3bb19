#pragma once

#include <functional>
#include <string>

#include "core/IExtraSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MultiSignalReceiver;

// The mortar device as the signal network sees it: a rising edge of its input fires once, unless it
// is cooling down. The shell itself is launched by whoever sets Fire (the weapons layer). An inactive
// mortar (still asleep in a restore, or switched off with its object) ignores the edge.
class Mortar final : public Behaviour, public IExtraSettings {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    float ShootCoolDown = 3;
    float RecoilForce = 3000;
    float BulletSpeed = 20;
    float ExplosionDelay = 3;
    std::function<void(Mortar&)> Fire;  // launches the shell; none: the shot only starts the cooldown

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    // The cooldown runs on the game clock, not on a routine of the object, so a mortar whose object
    // sleeps or wakes during it still comes out of it.
    bool isCoolingDown() const;
    // (time - last shot) / ShootCoolDown, clamped to 0..1.
    float CooldownProgress() const;

    void Init();
    bool initialized() const { return initialized_; }
    void Shoot();

    // {"Delay":f,"Force":f}
    std::string GetExtraJson() const override;

    void Awake() override;

private:
    float lastShotTime_ = -1e9f;
    bool isOn_ = false;
    bool initialized_ = false;
};
