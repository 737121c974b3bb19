#pragma once

#include "blocks/detail/SliderPopup.h"
#include "engine/scene/Ref.h"

class Sensor;
class Text;

// The sensor's setup window: the ray length slider (in half units) and the mode button.
class SensorSetupPopup final : public detail::SliderPopup {
public:
    Ref<::Sensor> Sensor;
    Ref<Text> DistanceValueText;
    Ref<Text> ModeValueText;

    // Shows RayLength and the mode; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(::Sensor& sensor);
    // RayLength = floor(slider); the text shows the slider value; raises "SensorSettingsUpdate".
    void OnSliderValueChanged() override;
    // Flips the mode, shows its translated name, raises "SensorSettingsUpdate".
    void OnChangeModeClicked();

private:
    void RaiseUpdate() const;
};
