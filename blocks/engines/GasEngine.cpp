/*
 * Spins the blocks of linked bearings. Signals, the speed setting and a linked seat's driving
 * logic all meet in CurrentSpeed, which the physics step passes on to the blocks and the sound.
 * The top speed and the on flag are stored apart from it, so switching off and on restores the set
 * speed.
 */
#include "blocks/engines/GasEngine.h"

#include "core/records/extras/GasEngineExtra.h"

#include <algorithm>
#include <cmath>

#include "core/Block.h"
#include "core/MultiBlock.h"
#include "core/TutorialHooks.h"
#include "core/bearings/Bearing.h"
#include "core/connections/MultiSignalReceiver.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"

void GasEngine::Awake() {
    if (!initialized_) Init();
}

void GasEngine::Init() {
    // Init can run ahead of Awake; the flag then keeps Awake from wiring the signals again.
    initialized_ = true;
    if (MultiSignalReceiver* r = SignalReceiver.get()) {
        r->OnSignalReceived = [this](bool value, const Guid&) { SetIsOn(value); };
        r->OnInputRemoved = [this](const Guid&) { SetIsOn(true); };
    }
    if (TutorialHooks::Runs()) TutorialHooks::AddEngine(gameObject());
}

void GasEngine::SetIsOn(bool on) {
    isOn_ = on;
    CurrentSpeed = on ? maxSpeed_ : 0.0f;
}

void GasEngine::SetMaxSpeed(float speed) {
    if (!std::isfinite(speed)) {
        // Saves, peers and mods reach this; one NaN would spread through the joints it drives.
        Debug::LogWarning("GasEngine: ignored a non-finite MaxSpeed");
        return;
    }
    maxSpeed_ = speed;
    // With a seat linked only the limit changes here; otherwise an engine that is off stays at 0.
    if (!IsDriverSeatConnected) CurrentSpeed = isOn_ ? speed : 0.0f;
    ClearItemHash();
}

// The sign is dropped, so both directions sound alike: -8 gives 8 * 0.0625 * 3 = 1.5.
float GasEngine::Pitch() const { return maxSpeed_ != 0.0f ? std::fabs(CurrentSpeed) * 0.0625f * 3.0f : 0.0f; }

void GasEngine::RemoveBearing(const Bearing& bearing) {
    const auto it = std::find_if(Bearings.begin(), Bearings.end(),
                                 [&](const Ref<Bearing>& b) { return b.get() == &bearing; });
    if (it != Bearings.end()) Bearings.erase(it);
}

std::string GasEngine::GetExtraJson() const {
    return GasEngineExtra{.Power = static_cast<int32_t>(maxSpeed_)}.ToJson();
}

void GasEngine::FixedUpdate() {
    if (::AudioSource* audio = AudioSource.get()) audio->SetPitch(Pitch());
    // Empty references and bearings without a parent block are skipped but stay in the list.
    for (const auto& ref : Bearings)
        if (const Bearing* b = ref.get())
            if (Block* block = b->ParentBlock.get()) block->SetSpeed(b->Side, CurrentSpeed);
}

void GasEngine::ClearItemHash() {
    if (::MultiBlock* item = GetComponentInParent<::MultiBlock>()) item->ClearCachedHash();
}
