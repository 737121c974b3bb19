#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Sensor;
class Slider;
class Text;

// The sensor's setup window: the ray length slider (in half units) and the mode button.
class SensorSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<::Sensor> Sensor;
    Ref<::Slider> Slider;
    Ref<Text> DistanceValueText;
    Ref<Text> ModeValueText;

    // Shows RayLength and the mode; the slider is set silently, so opening writes and raises nothing.
    void ShowPopup(::Sensor& sensor);
    // RayLength = floor(slider); the text shows the slider value; raises "SensorSettingsUpdate".
    void OnSliderValueChanged();
    // Flips the mode, shows its translated name, raises "SensorSettingsUpdate".
    void OnChangeModeClicked();
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RaiseUpdate() const;
    Subscription sliderSub_;
};
