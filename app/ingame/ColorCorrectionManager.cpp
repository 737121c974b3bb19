/*
 * Keeps the stored switch and the listed effects in step: Start registers the instance and replays
 * the stored value, off when unset, through SetEnabled.
 */
#include "app/ingame/ColorCorrectionManager.h"

#include "engine/platform/PlayerPrefs.h"

namespace {
Ref<ColorCorrectionManager> gInstance;
}  // namespace

ColorCorrectionManager* ColorCorrectionManager::Instance() { return gInstance.get(); }

bool ColorCorrectionManager::GetEnabled() { return PlayerPrefs::GetInt(kPref, 0) == 1; }

void ColorCorrectionManager::SetEnabled(bool enabled) {
    PlayerPrefs::SetInt(kPref, enabled ? 1 : 0);
    for (const Ref<Behaviour>& effect : MobileColorGradings)
        if (Behaviour* b = effect.get()) b->SetEnabled(enabled);
}

void ColorCorrectionManager::Start() {
    gInstance = Ref<ColorCorrectionManager>(this);
    SetEnabled(GetEnabled());
}

void ColorCorrectionManager::OnDestroy() {
    // Clears the slot only when it still holds this object, so a newer manager stays registered.
    if (gInstance.get() == this) gInstance = {};
}
