#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/MultiBlock.h"
#include "core/util/Guid.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"

class JetEngine;
class Sensor;
class Shield;
class Sign;
class SpeechBlock;

namespace session_detail {

// The item filed under `guid`, if any.
MultiBlock* FindItem(const std::string& guid);
MultiBlock* FindItem(const Guid& guid);

template <class T> T* DeviceOf(const MultiBlock* item) {
    return item ? item->gameObject()->GetComponentInChildren<T>(true) : nullptr;
}
template <class T> T* DeviceOf(const std::string& guid) { return DeviceOf<T>(FindItem(guid)); }

// A peer's device settings, from a settings event or an item's record, clamped into what the
// setup popups offer.
void ApplySensorSettings(Sensor& sensor, int32_t rayLength, bool switchMode);
void ApplyJetForce(JetEngine& jet, int32_t force);
void ApplyShieldSize(Shield& shield, int32_t size);
// A colour left out keeps the sign's own.
void ApplySign(Sign& sign, const std::string& text, std::optional<Color> textColor, std::optional<Color> background);
void ApplySpeech(SpeechBlock& speech, const std::string& text, int32_t voice, int32_t baseFrequency);

}  // namespace session_detail
