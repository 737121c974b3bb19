#include "blocks/mortar/Mortar.h"

#include "core/connections/MultiSignalReceiver.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

void Mortar::Awake() {
    if (!initialized_) Init();
}

void Mortar::Init() {
    initialized_ = true;
    if (MultiSignalReceiver* r = SignalReceiver.get())
        r->OnSignalReceived = [this](bool value, const Guid&) { SetIsOn(value); };
}

void Mortar::SetIsOn(bool value) {
    if (!isOn_ && value && !isCoolingDown_) Shoot();
    isOn_ = value;
}

float Mortar::CooldownProgress() const {
    return ShootCoolDown > 0 ? Mathf::Clamp01((Time::time() - lastShotTime_) / ShootCoolDown) : 1.0f;
}

void Mortar::Shoot() {
    isCoolingDown_ = true;
    lastShotTime_ = Time::time();
    if (Fire) Fire(*this);
    Invoke([this] { isCoolingDown_ = false; }, ShootCoolDown);
}
