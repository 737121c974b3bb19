/*
 * Turns an input signal into potato shots. Init connects the receiver to SetIsOn, which calls
 * Shoot on a rising edge outside the cooldown. Shoot then flashes the muzzle, pushes the assembly
 * back, launches a pooled body and announces the shot with the same pose and velocity.
 */
#include "blocks/guns/PotatoGun.h"

#include "app/services/AnalyticsService.h"
#include "blocks/guns/PotatoPool.h"
#include "blocks/guns/detail/WeaponRules.h"
#include "core/EventBus.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/events/PotatoCreatedEventArgs.h"
#include "core/world/SoundsManager.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void PotatoGun::Awake() {
    if (!initialized_) Init();
}

void PotatoGun::OnDisable() {
    if (GameObject* flash = MuzzleEffect.get()) flash->SetActive(false);
}

void PotatoGun::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

// The initial lastShotTime_ of -1e9 lets a new gun fire at once.
bool PotatoGun::isCoolingDown() const { return Time::time() - lastShotTime_ < ShootCullDown; }

void PotatoGun::SetIsOn(bool value) {
    // A rise during the cooldown is used up, not delayed: with a cooldown of 1 s and a shot at
    // 5.0, an input that rises at 5.5 and stays on fires nothing until it drops and rises again.
    if (!isOn_ && value && !isCoolingDown()) Shoot();
    isOn_ = value;
}

void PotatoGun::Shoot() {
    // Leaves before lastShotTime_ is written, so a refused shot starts no cooldown.
    if (!gameObject()->activeInHierarchy() || !detail::OwnsAssembly(*this)) return;
    detail::FlashMuzzle(*this, MuzzleEffect, ShootCullDown);
    lastShotTime_ = Time::time();

    const Transform* muzzle = Muzzle.get() ? Muzzle.get() : transform();
    const Vector3 forward = muzzle->forward();
    detail::Recoil(*this, -forward * RecoilForce, muzzle->position());
    SoundsManager::Play(ShootSound, muzzle->position(), 1.0f + Random::Shared().Range(-0.1f, 0.1f));

    const Vector3 v = forward * BulletSpeed;
    PotatoPool* pool = PotatoPool::Instance.get();
    Rigidbody* potato = pool ? pool->Create(muzzle->position(), muzzle->rotation()) : nullptr;
    if (potato) potato->SetVelocity(v);
    else Debug::LogError("PotatoGun: no potato pool in the scene");

    PotatoCreatedEventArgs created;
    created.Position = muzzle->position();
    created.Rotation = muzzle->rotation();
    created.Velocity = v;
    EventBus::DispatchEvent("PotatoCreated", created);
    AnalyticsService::LogEvent("potato-gun shoot");
}
