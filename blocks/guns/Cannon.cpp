/*
 * Fires for as long as the cannon is on. SetIsOn takes the first shot, each shot starts a
 * cooldown, and the cooldown's end fires again if the cannon is still on. isCoolingDown_ keeps
 * quick off and on signals from beating that rhythm.
 */
#include "blocks/guns/Cannon.h"

#include "blocks/guns/detail/WeaponRules.h"
#include "core/EventBus.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/events/CannonShotEventArgs.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

// On the bus's object, so it runs on while the cannon sleeps; it ends when the cannon is gone.
Routine CannonCooldown(Ref<Cannon> self, float seconds) {
    co_await WaitForSeconds{seconds};
    Cannon* cannon = self.get();
    if (!cannon) co_return;
    cannon->isCoolingDown_ = false;
    if (cannon->IsOn()) cannon->Shoot();
}

void Cannon::Awake() {
    if (!initialized_) Init();
}

void Cannon::OnDisable() {
    // A cannon disabled in mid-flash would otherwise show the flash when enabled again.
    if (GameObject* flash = MuzzleEffect.get()) flash->SetActive(false);
}

void Cannon::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

void Cannon::SetIsOn(bool value) {
    isOn_ = value;
    if (value && !isCoolingDown_) Shoot();
}

void Cannon::VisualAudioEffects() {
    if (::AudioSource* source = AudioSource.get()) {
        source->SetClip(ShootSound);
        source->Play();
    }
    detail::FlashMuzzle(*this, MuzzleEffect, ShootCullDown);
}

void Cannon::Shoot() {
    // Leaving here starts no cooldown, so the firing loop stops until the next SetIsOn(true).
    if (!detail::OwnsAssembly(*this)) return;
    VisualAudioEffects();
    isCoolingDown_ = true;
    if (EventBus* bus = EventBus::Instance()) bus->StartCoroutine(CannonCooldown(this, ShootCullDown));
    Transform* muzzle = Muzzle.get() ? Muzzle.get() : transform();
    // The kick goes against the cannon's own forward axis but acts at the muzzle, which falls back
    // to the cannon's transform.
    detail::Recoil(*this, -transform()->forward() * RecoilForce, muzzle->position());
    CannonShotEventArgs shot;
    shot.Muzzle = muzzle;
    shot.RecoilForce = RecoilForce;
    shot.RayLength = RayLength;
    shot.Sender = this;
    EventBus::DispatchEvent("OnCannonShoot", shot);
}
