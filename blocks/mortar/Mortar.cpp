/*
 * Turns the mortar's input into shots and reports its settings. An off-to-on change in SetIsOn
 * calls Shoot unless the cooldown is running. Shoot then checks activity and ownership, raises the
 * event, starts flash, cooldown and recoil, and only then makes the shell and hands it speed and
 * fuse length. The last shot's time is the whole cooldown state, so nothing has to tick for it to
 * end.
 */
#include "blocks/mortar/Mortar.h"

#include "app/services/AnalyticsService.h"
#include "blocks/guns/detail/WeaponRules.h"
#include "blocks/mortar/MortarProjectile.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/OnlineHooks.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/events/MortarEventArgs.h"
#include "core/records/extras/MortarExtra.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void Mortar::Awake() {
    if (!initialized_) Init();
}

void Mortar::OnDisable() {
    // The cooldown routine stops with the object: the flash must not stay lit until it wakes.
    if (GameObject* flash = MuzzleEffect.get()) flash->SetActive(false);
}

void Mortar::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

// The edge is tested against the old isOn_, so the store comes last. An edge during the cooldown
// is dropped, not queued: after a shot at t=10 with a cooldown of 3, turning on at 12 and holding
// does nothing at 13; the input has to go off and on again.
void Mortar::SetIsOn(bool value) {
    if (!isOn_ && value && !isCoolingDown()) Shoot();
    isOn_ = value;
}

// With a cooldown of 3, 1.5 s after a shot gives 0.5. A zero cooldown counts as finished and
// avoids the division; before the first shot the huge elapsed time clamps to 1.
float Mortar::CooldownProgress() const {
    return ShootCoolDown > 0 ? Mathf::Clamp01((Time::time() - lastShotTime_) / ShootCoolDown) : 1.0f;
}

bool Mortar::isCoolingDown() const { return Time::time() - lastShotTime_ < ShootCoolDown; }

// Does not test the cooldown itself; SetIsOn does. A refusal by the first two checks leaves
// lastShotTime_ alone, so it costs no cooldown.
void Mortar::Shoot() {
    if (!gameObject()->activeInHierarchy()) return;
    if (!detail::OwnsAssembly(*this)) return;
    const MultiBlock* item = detail::ItemOf(*this);
    if (::Animator* animator = Animator.get()) animator->Play("Shoot");
    MortarEventArgs shot;
    shot.MultiblockGuid = item ? item->GUID.ToString() : std::string();
    EventBus::DispatchEvent("MortarShootSend", shot);

    detail::FlashMuzzle(*this, MuzzleEffect, ShootCoolDown);
    lastShotTime_ = Time::time();

    const Transform* muzzle = Muzzle.get() ? Muzzle.get() : transform();
    const Vector3 forward = muzzle->forward();
    detail::Recoil(*this, -forward * RecoilForce, muzzle->position());

    GameObject* shell = nullptr;
    if (OnlineHooks::Online()) {
        // By now the event, flash, cooldown and recoil have happened, so a missing shell does not
        // undo them; every step on the shell has to allow for null.
        if (NetworkInstantiate) shell = NetworkInstantiate(kOnlineShellTemplate, muzzle->position(), muzzle->rotation());
        else Debug::LogError("Mortar: online, but no network instantiation is installed");
    } else {
        shell = Instantiate(kShellTemplate, nullptr, muzzle->position(), muzzle->rotation());
    }
    if (shell) {
        // The shell leaves from inside the tube's end: it must not arm on its own mortar.
        if (item)
            for (Collider* own : item->GetComponentsInChildren<Collider>(true))
                for (Collider* part : shell->GetComponentsInChildren<Collider>(true)) Physics::IgnoreCollision(own, part);
        if (auto* body = shell->GetComponent<Rigidbody>()) {
            // Velocity is set rather than pushed by a force, so the shell's mass does not affect
            // its launch speed.
            body->SetVelocity(forward * BulletSpeed);
            // Far beyond any body's limit: the engine's clamp sets the actual spin.
            body->SetAngularVelocity(shell->transform()->up() * -2396000.0f);
        } else {
            Debug::LogError("Mortar: the shell template has no rigid body");
        }
        // Has to be written before the shell's first contact, when the fuse reads it.
        if (auto* delay = shell->GetComponent<MortarProjectileDelay>()) delay->Delay = ExplosionDelay;
        else Debug::LogError("Mortar: the shell template has no MortarProjectileDelay");
    }
    AnalyticsService::LogEvent("mortar-shoot");
}

// GetExtraJson reports this speed as Force, so a hash cached before the change is dropped.
void Mortar::SetBulletSpeed(float speed) {
    BulletSpeed = speed;
    if (MultiBlock* item = detail::ItemOf(*this)) item->ClearCachedHash();
}

void Mortar::SetExplosionDelay(float delay) {
    ExplosionDelay = delay;
    if (MultiBlock* item = detail::ItemOf(*this)) item->ClearCachedHash();
}

// Force here is BulletSpeed, not RecoilForce, which is not part of the settings; the defaults give
// Delay 3 and Force 20.
std::string Mortar::GetExtraJson() const { return MortarExtra{.Delay = ExplosionDelay, .Force = BulletSpeed}.ToJson(); }
