#pragma once

#include <functional>
#include <string>

#include "core/IExtraSettings.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Animator;
class MultiSignalReceiver;
class Transform;

// The mortar: a rising edge of its input lobs an explosive shell, unless it is cooling down. An
// inactive mortar (still asleep in a restore, or switched off with its object) ignores the edge.
class Mortar final : public Behaviour, public IExtraSettings {
public:
    static constexpr const char* kShellTemplate = "Prefabs/Items/Guns/MortarProjectilePrefab";
    static constexpr const char* kOnlineShellTemplate = "Prefabs/Items/Guns/MortarProjectileOnlinePrefab";

    // In an online session the shell is the networked one, made by the replication for everyone
    // (template path, pose); the composition root installs it. Empty online: no shell is launched.
    static inline std::function<GameObject*(std::string_view path, const Vector3&, const Quaternion&)> NetworkInstantiate;

    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<GameObject> MuzzleEffect;
    float ShootCoolDown = 3;
    float RecoilForce = 3000;
    float BulletSpeed = 20;
    float ExplosionDelay = 3;
    Ref<Transform> Muzzle;
    Ref<::Animator> Animator;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool value);
    // Judged by the last shot's time on the game clock, so a mortar whose object sleeps or wakes
    // during the cooldown still comes out of it.
    bool isCoolingDown() const;
    // (time - last shot) / ShootCoolDown, clamped to 0..1.
    float CooldownProgress() const;

    void Init();
    bool initialized() const { return initialized_; }
    void Shoot();

    // {"Delay":f,"Force":f}
    std::string GetExtraJson() const override;
    // Popup and peers: the settings, clearing the item's hash.
    void SetBulletSpeed(float speed);
    void SetExplosionDelay(float delay);

    void Awake() override;
    void OnDisable() override;

private:
    float lastShotTime_ = -1e9f;
    bool isOn_ = false;
    bool initialized_ = false;
};
