/*
 * Keeps a body floating by pushing it back along a ray cast from ForcePoint. In each physics step
 * FixedUpdate applies what ComputePush works out, and ComputePush gets the lift share from Effect;
 * those two change no state. SetIsOn gates the force and also swaps blades, sound and side panels
 * through ApplyLook.
 */
#include "blocks/engines/HoverEngine.h"

#include "core/records/extras/HoverExtra.h"

#include <algorithm>
#include <cmath>

#include "blocks/detail/ItemRay.h"
#include "blocks/engines/SideShieldsScroll.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/connections/MultiSignalReceiver.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"

void HoverEngine::Awake() {
    if (!initialized_) Init();
}

void HoverEngine::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

void HoverEngine::SetIsOn(bool on) {
    isOn_ = on;
    ApplyLook();
}

void HoverEngine::SetHoverLevel(float level) {
    if (!std::isfinite(level)) {
        Debug::LogWarning("HoverEngine: ignored a non-finite HoverLevel");
        return;
    }
    hoverLevel_ = level;
    // The linked item is preferred and the parent search is the fallback. The level is part of the
    // extra JSON, so the item's cached hash is dropped with each accepted change.
    if (::MultiBlock* item = MultiBlock.get() ? MultiBlock.get() : GetComponentInParent<::MultiBlock>(true))
        item->ClearCachedHash();
}

void HoverEngine::ApplyLook() {
    ::AudioSource* audio = AudioSource.get();
    if (isOn_) {
        // Started only when silent, so a repeated on signal does not restart the sound.
        if (audio && !audio->isPlaying()) audio->Play();
        if (GameObject* idle = BladeIdle.get()) idle->SetActive(false);
        if (GameObject* spin = BladeRotate.get()) spin->SetActive(true);
        for (const auto& panel : SideShieldsScroll)
            if (::SideShieldsScroll* s = panel.get()) s->TurnOn();
        return;
    }
    if (audio && audio->isPlaying()) audio->Stop();
    if (GameObject* idle = BladeIdle.get()) idle->SetActive(true);
    if (GameObject* spin = BladeRotate.get()) spin->SetActive(false);
    for (const auto& panel : SideShieldsScroll)
        if (::SideShieldsScroll* s = panel.get()) s->TurnOff();
    // The run-down starts only on an object active in the scene; otherwise the idle blades just
    // appear at rest.
    if (gameObject()->activeInHierarchy()) StartCoroutine(SpinDown());
}

// The idle blades run down from -2000 degrees a second to rest over one second.
Routine HoverEngine::SpinDown() {
    const float start = Time::time();
    for (;;) {
        const float elapsed = Time::time() - start;
        if (elapsed >= 1.0f) co_return;
        // The speed falls linearly: after 0.25 s it is -2000 + 500 = -1500 degrees a second.
        const float speed = -2000.0f + 2000.0f * elapsed;
        if (GameObject* idle = BladeIdle.get())
            idle->transform()->Rotate(Vector3::forward, speed * Time::deltaTime(), Space::Self);
        co_await WaitForNextFrame{};
    }
}

std::optional<float> HoverEngine::Effect(float distance) const {
    // With level 1.5 and half height 0.25, a distance of 1.75 or more gives none, 1.5 gives 0.5,
    // and 1.25 or less gives 1. The negated test also turns a NaN distance into none.
    if (!(hoverLevel_ > distance - voxelHalfHeight)) return std::nullopt;
    return std::clamp((hoverLevel_ - distance) / (2.0f * voxelHalfHeight) + 0.5f, 0.0f, 1.0f);
}

std::optional<HoverEngine::Push> HoverEngine::ComputePush() const {
    const Transform* point = ForcePoint.get();
    if (!isOn_ || point == nullptr) return std::nullopt;
    const float reach = hoverLevel_ + 1.0f;
    const Vector3 origin = point->position();
    const Vector3 down = point->up();
    const auto hit = detail::RaycastPastItem(origin, down, reach, LayerMask, MultiBlock.get());
    // A miss counts as ground at full reach. With the defaults 1.5 > 2.5 - 0.25 fails, so open air
    // gives no push.
    const std::optional<float> effect = Effect(hit ? hit->distance : reach);
    if (!effect) return std::nullopt;
    const ::MultiBlock* item = MultiBlock.get();
    const ::Root* root = item ? item->Root.get() : nullptr;
    Rigidbody* body = root ? root->Rigidbody.get() : nullptr;
    if (body == nullptr) return std::nullopt;
    // Taken at the force point, so spin is damped as well as travel; scaling by mass slows heavy
    // and light bodies alike.
    const Vector3 damping = -body->GetPointVelocity(origin) * (DAMPFER * body->mass());
    // The root makes lift rise quickly at the band's edge: a share of 0.25 already gives half of
    // Force, 60 of 120. The damping is not scaled by the share.
    return Push{damping + -down * (Force * std::sqrt(*effect)), origin, body};
}

void HoverEngine::FixedUpdate() {
    if (!isOn_) return;
    const std::optional<Push> push = ComputePush();
    if (!push) return;
    if (push->body) push->body->AddForceAtPosition(push->force, push->at);
}

std::string HoverEngine::GetExtraJson() const { return HoverExtra{.HoverLevel = hoverLevel_}.ToJson(); }
