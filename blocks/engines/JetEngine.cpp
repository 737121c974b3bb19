/*
 * Pushes the Root's body along ForceDir in each physics step while currentForce_ is not 0. SetIsOn
 * and SetMaxForce derive that force from the on flag and the maximum, and RefreshLook then brings
 * flame, glow and sound into line with the same state.
 */
#include "blocks/engines/JetEngine.h"

#include "core/records/extras/ThrusterExtra.h"

#include <cmath>

#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/connections/MultiSignalReceiver.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void JetEngine::Awake() {
    if (!initialized_) Init();
}

void JetEngine::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
    // Brings the template's flame, glow and sound into line with the starting state before any
    // signal arrives.
    RefreshLook();
}

void JetEngine::SetIsOn(bool on) {
    isOn_ = on;
    currentForce_ = on ? maxForce_ : 0.0f;
    RefreshLook();
}

void JetEngine::SetMaxForce(float force) {
    if (!std::isfinite(force)) {
        // Saves, peers and mods reach this; one NaN force would spread through the physics world.
        Debug::LogWarning("JetEngine: ignored a non-finite MaxForce");
        return;
    }
    maxForce_ = force;
    // With a seat linked the new maximum is only stored; it reaches currentForce_ at the next
    // SetIsOn(true).
    if (!IsDriverSeatConnected) {
        currentForce_ = isOn_ ? force : 0.0f;
        RefreshLook();
    }
    if (::MultiBlock* item = MultiBlock.get() ? MultiBlock.get() : GetComponentInParent<::MultiBlock>())
        item->ClearCachedHash();
}

void JetEngine::RefreshLook() {
    const bool flame = FlameShown();
    if (GameObject* f = FlameEffect.get()) f->SetActive(flame);
    if (::MeshRenderer* r = MeshRenderer.get())
        if (auto m = r->material()) m->SetColor("_EmissionColor", flame ? Color::white : Color::black);
    if (::AudioSource* audio = AudioSource.get()) {
        // Play is skipped while the sound runs, so a refresh during thrust does not restart it.
        if (flame && !audio->isPlaying()) audio->Play();
        if (!flame) audio->Stop();
    }
}

std::string JetEngine::GetExtraJson() const {
    return ThrusterExtra{.Power = static_cast<int32_t>(maxForce_)}.ToJson();
}

void JetEngine::FixedUpdate() {
    const Transform* dir = ForceDir.get();
    const ::MultiBlock* item = MultiBlock.get();
    if (!dir || !item || currentForce_ == 0.0f) return;
    const ::Root* root = item->Root.get();
    Rigidbody* body = root ? root->Rigidbody.get() : nullptr;
    // The push depends on the step length: force 10 at a 0.02 s step gives 10 * 3500 * 0.02 = 700.
    // It acts at ForceDir's position, so a jet off the centre of mass also turns the body.
    if (body) body->AddForceAtPosition(dir->forward() * (currentForce_ * 3500.0f * Time::fixedDeltaTime()), dir->position());
}
