/*
 * Edits one sensor's ray length and mode. ShowPopup binds the sensor and fills the controls; the
 * slider and mode handlers then change the sensor directly and call RaiseUpdate, which announces
 * its settings. Without a bound sensor the handlers do nothing.
 */
#include "blocks/sensor/SensorSetupPopup.h"

#include <cmath>

#include "app/services/Localization.h"
#include "blocks/detail/SliderPopupKeys.h"
#include "blocks/sensor/Sensor.h"
#include "core/EventBus.h"
#include "core/events/SensorSettingsUpdateArgs.h"
#include "engine/math/FloatText.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

void SensorSetupPopup::ShowPopup(::Sensor& sensor) {
    Open();
    Sensor = &sensor;
    // Without a slider the distance text is left alone too, since it is taken from the slider; the
    // mode is still shown.
    if (::Slider* s = Slider.get()) {
        s->SetValueWithoutNotify(static_cast<float>(sensor.RayLength));
        if (Text* text = DistanceValueText.get()) text->SetText(FloatText::General(s->value()));
    }
    if (Text* mode = ModeValueText.get()) mode->SetText(sensor.SwitchMode ? "SWITCH" : "BUTTON");
}

void SensorSetupPopup::OnSliderValueChanged() {
    ::Sensor* sensor = Sensor.get();
    const ::Slider* s = Slider.get();
    if (!sensor || !s) return;
    // The stored length is whole half units, rounded down: a slider at 3.7 stores 3, a ray of 1.5
    // units, while the text shows the unrounded value.
    sensor->RayLength = static_cast<int32_t>(std::floor(s->value()));
    if (Text* text = DistanceValueText.get()) text->SetText(FloatText::General(s->value()));
    RaiseUpdate();
}

void SensorSetupPopup::OnChangeModeClicked() {
    ::Sensor* sensor = Sensor.get();
    if (!sensor) return;
    sensor->SwitchMode = !sensor->SwitchMode;
    // The mode has already flipped here. If no translation is found the old label stays, but the
    // change holds and is still announced.
    if (Text* mode = ModeValueText.get())
        if (const auto text = Localization::Translate(sensor->SwitchMode ? "Game.Sensor.SwitchMode" : "Game.Sensor.ButtonMode"))
            mode->SetText(*text);
    RaiseUpdate();
}

// Reads the sensor, so callers have to store their change first. Both settings are sent, whichever
// one changed.
void SensorSetupPopup::RaiseUpdate() const {
    const ::Sensor* sensor = Sensor.get();
    if (!sensor) return;
    SensorSettingsUpdateArgs args;
    args.RayLength = sensor->RayLength;
    args.SwitchMode = sensor->SwitchMode;
    args.MultiblockGuid = detail::ItemGuidText(*sensor);
    EventBus::DispatchEvent("SensorSettingsUpdate", args);
}
