/*
 * Plays the hammer's animations and turns a hit into a physics push. Enter shows the hammer, Use
 * only starts the swing, and Strike casts a ray from the view and pushes the body it meets. A
 * missing hammer, animator or audio source just skips its own step.
 */
#include "core/tools/HammerTool.h"

#include <cmath>

#include "app/services/GameConstants.h"
#include "core/EventBus.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/events/ForceEventArgs.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void HammerTool::Enter(const std::string&) {
    if (GameObject* hammer = HammerObject.get()) hammer->SetActive(true);
    if (Animator* animator = HammerAnimator.get()) animator->Play("Idle");
}

void HammerTool::Use() {
    if (Animator* animator = HammerAnimator.get()) animator->Play("Hit");
}

void HammerTool::Exit() {
    if (GameObject* hammer = HammerObject.get()) hammer->SetActive(false);
}

Vector3 HammerTool::PushFor(float mass, const Vector3& forward) {
    // Mass 32 gives 32^0.8 = 16, so that body gets 16 times the force of one of mass 1.
    return forward * (std::pow(mass, 0.8f) * GameConstants::HammerForce);
}

void HammerTool::Strike() {
    const Transform* view = ViewTransform.get();
    if (!view) return;
    RaycastHit hit;
    if (!Physics::Raycast(view->position(), view->forward(), hit, kReach, HitLayerMask)) return;
    Rigidbody* body = hit.rigidbody();
    if (!body) return;
    if (AudioSource* audio = ToolAudio.get(); audio && HammerHitSound) audio->PlayOneShot(HammerHitSound);
    GameObject* owner = body->gameObject();
    // The sound has already played by now; only the push is dropped.
    if (owner->GetComponent<Lifted>()) return;  // another player holds that machine
    const Vector3 force = PushFor(body->mass(), view->forward());
    body->AddForceAtPosition(force, hit.point);
    const OnlinePlayRoot* online = owner->GetComponent<OnlinePlayRoot>();
    // The local push above happens either way; the event carries the same force and point.
    if (online && !online->IsMine()) {
        ForceEventArgs args;
        args.Rigidbody = body;
        args.Force = force;
        args.Point = hit.point;
        EventBus::DispatchEvent("HammerHitRigidbody", args);
    }
}
