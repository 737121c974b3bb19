/*
 * Shows the stored texture choice of the big world and saves a change under that world's key, then
 * announces it. In other worlds OnEnable returns before it touches the switch or the panel.
 */
#include "app/ingame/WorldSettingsPanel.h"

#include "app/services/AnalyticsService.h"
#include "core/EventBus.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "saves/SaveManager.h"

bool WorldSettingsPanel::BetterTextures(const std::string& world) {
    return PlayerPrefs::GetInt(world + "quality", QualitySettings::graphicsTier() != 0 ? 1 : 0) == 1;
}

void WorldSettingsPanel::OnEnable() {
    const std::string& world = SaveManager::Instance().MapName;
    if (world != kBigWorld) return;
    const bool on = BetterTextures(world);
    // Set without notification, because filling the control is not a change by the player.
    if (::Toggle* toggle = BetterTexturesToggle.get(); toggle && toggle->isOn() != on) toggle->SetIsOnWithoutNotify(on);
    if (GameObject* panel = BigMapPanel.get()) panel->SetActive(true);
}

void WorldSettingsPanel::BetterTexturesChanged() {
    const std::string world = SaveManager::Instance().MapName;
    const ::Toggle* toggle = BetterTexturesToggle.get();
    if (!toggle) return;
    Debug::Log("on toggle " + world);
    const int state = toggle->isOn() ? 1 : 0;
    // Stored before the event goes out, so a listener that calls BetterTextures gets the new
    // value.
    PlayerPrefs::SetInt(world + "quality", state);
    EventBus::DispatchEvent("OnMapQualityChanged");
    AnalyticsService::LogEventWithParams("better_textures_changed", {{"", state}});
}
