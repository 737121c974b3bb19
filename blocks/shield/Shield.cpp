/*
 * Links a signal input to the shield's visible effect and its sounds. Init hooks the receiver to
 * SetIsOn and applies the current state; SetIsOn records each change and either shows it at once
 * with transition and sound, or leaves it to a waiting routine when the effect is not ready. The
 * state in isOn_ is therefore set before the bubble follows.
 */
#include "blocks/shield/Shield.h"

#include <string>

#include "blocks/guns/detail/WeaponRules.h"
#include "blocks/shield/ShieldEffect.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/records/extras/ShieldExtra.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// On the bus's object, so it runs while the shield sleeps; it ends with the shield or its effect.
Routine ApplyWhenReadyRoutine(Ref<Shield> shield, Ref<ShieldEffect> effect, bool value) {
    // Checks once per frame and the first time before any wait, so a ready effect is handled with
    // no delay and logs 0. After 1000 failed checks it gives up with a warning, leaving the
    // effect's look untouched.
    for (int check = 0; check < Shield::kReadyChecks; ++check) {
        // Either object can be destroyed between frames, so both references are tested again after
        // each wait.
        if (!shield || !effect) co_return;
        if (effect->ready()) {
            effect->SetShown(value, false);
            Debug::Log("shield effect set active " + std::to_string(check));
            co_return;
        }
        co_await WaitForNextFrame{};
    }
    Debug::LogWarning("1000 FRAMES IN SHIELD ACTIVATION");
}

}  // namespace

void Shield::Awake() {
    if (!initialized_) Init();
}

void Shield::Init() {
    initialized_ = true;
    if (MultiSignalReceiver* r = SignalReceiver.get()) {
        r->OnSignalReceived = [this](bool value, const Guid&) { SetIsOn(value); };
        // Removing a wire does nothing by itself; the shield's state changes only through a
        // received signal.
        r->OnInputRemoved = [](const Guid&) {};
    }
    Debug::Log("shield inited");
    // Brings the effect in line with the starting state, which SetIsOn would skip as unchanged.
    ApplyWhenReady(isOn_);
}

// The effect is applied without a transition here. With no event bus there is nothing to run the
// routine, and the request is dropped.
void Shield::ApplyWhenReady(bool value) {
    if (!ShieldEffect) {
        Debug::LogWarning("Shield: no shield effect");
        return;
    }
    if (EventBus* bus = EventBus::Instance()) bus->StartCoroutine(ApplyWhenReadyRoutine(this, ShieldEffect, value));
}

// A missing clip or source, or a source that is disabled or inactive, simply means silence.
void Shield::Play(const std::shared_ptr<const AudioClip>& clip) {
    ::AudioSource* source = AudioSource.get();
    if (source && clip && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void Shield::SetIsOn(bool value) {
    // Repeated signals of the same value end here, so they neither restart the transition nor
    // replay the sound.
    if (value == isOn_) return;
    isOn_ = value;
    ::ShieldEffect* effect = ShieldEffect.get();
    if (effect && effect->ready()) {
        effect->SetShown(value, true);
        Play(value ? ActivateSound : DeactivateSound);
    } else {
        ApplyWhenReady(value);
    }
}

// Scales the effect equally on all axes, so 4 gives (4, 4, 4). An unchanged size leaves both scale
// and hash alone; a new one drops the item's cached hash even if there is no effect to scale.
void Shield::SetSize(int32_t value) {
    if (value == size_) return;
    size_ = value;
    if (::ShieldEffect* effect = ShieldEffect.get())
        effect->transform()->SetLocalScale({static_cast<float>(value), static_cast<float>(value), static_cast<float>(value)});
    if (MultiBlock* item = detail::ItemOf(*this)) item->ClearCachedHash();
}

void Shield::OnImpact() { Play(ImpactSound); }

std::string Shield::GetExtraJson() const { return ShieldExtra{.Size = size_}.ToJson(); }
