#pragma once

#include <string>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Dropdown;
class InputField;
class Slider;
class SpeechBlock;
class Text;

// The speech block's window: text, base frequency and voice. Q closes it; Z and X move the
// frequency slider by 1.
class SpeechSetupPopup final : public Behaviour {
public:
    Ref<GameObject> DarkBack;
    Ref<InputField> Text;
    Ref<Slider> BaseFrequencySlider;
    Ref<Dropdown> VoiceDropDown;
    Ref<::Text> BaseFrequencyValue;

    // Fills the controls without notification: opening writes and raises nothing.
    void ShowPopup(SpeechBlock& block);
    void OnBaseFrequencySliderValueChanged(float value);
    void OnEditEnd(const std::string& text);
    void OnVoiceChanged(int index);
    void Close();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // Apply on the block, then "SpeechBlockUpdate".
    void SendUpdate();
    Ref<SpeechBlock> block_;
    Subscription sliderSub_, editSub_, voiceSub_;
};
