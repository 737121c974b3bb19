/*
 * Finds items by GUID and writes a peer's device settings into them. A number outside the ranges
 * in DeviceLimits.h is pulled to the nearest bound, not refused, so one odd value doesn't cost the
 * rest of the settings.
 */
#include "online/session/detail/DeviceSettings.h"

#include <algorithm>

#include "blocks/engines/JetEngine.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/shield/Shield.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "core/MultiblocksManager.h"
#include "online/session/detail/DeviceLimits.h"

namespace session_detail {

MultiBlock* FindItem(const std::string& guid) {
    // With no manager the result is null, which DeviceOf passes on as a null device.
    MultiblocksManager* items = MultiblocksManager::Instance();
    return items ? items->GetMultiBlock(guid) : nullptr;
}

MultiBlock* FindItem(const Guid& guid) {
    MultiblocksManager* items = MultiblocksManager::Instance();
    return items ? items->GetMultiBlock(guid) : nullptr;
}

void ApplySensorSettings(Sensor& sensor, int32_t rayLength, bool switchMode) {
    sensor.RayLength = std::clamp(rayLength, kSensorRayMin, kSensorRayMax);
    sensor.SwitchMode = switchMode;
}

void ApplyJetForce(JetEngine& jet, int32_t force) {
    // Clamped as an integer, then converted: 35 becomes 20.0 and -3 becomes 0.0.
    jet.SetMaxForce(static_cast<float>(std::clamp(force, kJetForceMin, kJetForceMax)));
}

void ApplyShieldSize(Shield& shield, int32_t size) { shield.SetSize(std::clamp(size, kShieldMin, kShieldMax)); }

void ApplySign(Sign& sign, const std::string& text, std::optional<Color> textColor, std::optional<Color> background) {
    // The cap counts bytes: a two-byte character at offsets 999 and 1000 is dropped whole, leaving
    // 999 bytes.
    sign.Text = Capped(text, kSignTextMax);
    if (textColor) sign.TextColor = *textColor;
    if (background) sign.BackgroundColor = *background;
    sign.Apply();
}

void ApplySpeech(SpeechBlock& speech, const std::string& text, int32_t voice, int32_t baseFrequency) {
    speech.Text = Capped(text, kSpeechTextMax);
    speech.Voice = std::clamp(voice, 0, kSpeechVoiceMax);
    speech.BaseFrequency = std::clamp(baseFrequency, kSpeechFrequencyMin, kSpeechFrequencyMax);
    speech.Apply();
}

}  // namespace session_detail
