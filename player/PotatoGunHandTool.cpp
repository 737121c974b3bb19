/*
 * Fires the potato gun held in hand. Use plays the animation, the muzzle effect and the sound,
 * leaving out those whose reference is missing, then takes a potato from the PotatoPool, gives it
 * its velocity and announces the shot. Enter and Exit show and hide the gun.
 */
#include "player/PotatoGunHandTool.h"

#include "app/services/AnalyticsService.h"
#include "blocks/guns/PotatoPool.h"
#include "core/EventBus.h"
#include "core/events/PotatoCreatedEventArgs.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void PotatoGunHandTool::Enter(const std::string&) {
    if (GameObject* gun = GunModel.get()) gun->SetActive(true);
    if (::Animator* animator = Animator.get()) animator->Play("Idle");
}

void PotatoGunHandTool::Exit() {
    // Use leaves the effect switched on, so it has to be switched off here.
    if (GameObject* effect = MuzzleEffect.get()) effect->SetActive(false);
    if (GameObject* gun = GunModel.get()) gun->SetActive(false);
}

void PotatoGunHandTool::Use() {
    if (::Animator* animator = Animator.get()) animator->Play("Shoot", 0, 0.0f);
    if (GameObject* effect = MuzzleEffect.get()) {
        effect->SetActive(false);  // restarts it
        effect->SetActive(true);
    }
    if (::AudioSource* audio = Audio.get(); audio && ShootSound) {
        audio->SetClip(ShootSound);
        // A random pitch between 0.9 and 1.1 keeps repeated shots from sounding alike.
        audio->SetPitch(1.0f + Random::RangeFloat(-0.1f, 0.1f));
        audio->Play();
    }
    const Transform* muzzle = Muzzle.get();
    PotatoPool* pool = PotatoPool::Instance.get();
    // From here on a missing muzzle, pool or potato ends the tap without an event or a log entry.
    if (!muzzle || !pool) return;
    const Vector3 position = muzzle->position();
    const Quaternion rotation = muzzle->rotation();
    Rigidbody* potato = pool->Create(position, rotation);
    if (!potato) return;
    const Vector3 velocity = muzzle->forward() * ShotSpeed;
    potato->SetVelocity(velocity);
    PotatoCreatedEventArgs args;
    args.Position = position;
    args.Rotation = rotation;
    args.Velocity = velocity;
    EventBus::DispatchEvent("PotatoCreated", args);
    AnalyticsService::LogEvent("potato-gun shoot hand");
}
