#include "blocks/mortar/Mortar.h"

#include "core/connections/MultiSignalReceiver.h"
#include "core/records/extras/MortarExtra.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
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
    if (!isOn_ && value && !isCoolingDown()) Shoot();
    isOn_ = value;
}

float Mortar::CooldownProgress() const {
    return ShootCoolDown > 0 ? Mathf::Clamp01((Time::time() - lastShotTime_) / ShootCoolDown) : 1.0f;
}

bool Mortar::isCoolingDown() const { return Time::time() - lastShotTime_ < ShootCoolDown; }

void Mortar::Shoot() {
    if (!gameObject()->activeInHierarchy()) return;
    lastShotTime_ = Time::time();
    if (Fire) Fire(*this);
}

std::string Mortar::GetExtraJson() const { return MortarExtra{.Delay = ExplosionDelay, .Force = BulletSpeed}.ToJson(); }
