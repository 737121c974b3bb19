#pragma once

#include <cstdint>
#include <string>

#include "core/IExtraSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MultiSignalReceiver;
class SpeechSynthesizer;

// Speaks its text each time its input switches on.
class SpeechBlock final : public Behaviour, public IExtraSettings {
public:
    std::string Text = "Hello";
    int32_t BaseFrequency = 220;
    int32_t Voice = 0;  // 0 natural, anything else whispers
    Ref<SpeechSynthesizer> Speech;
    Ref<MultiSignalReceiver> SignalReceiver;

    bool IsOn() const { return isOn_; }
    // Off to on speaks Text once; on to on and on to off are silent.
    void SetIsOn(bool value);
    // Frequency and voicing into the synthesizer; clears the item's hash.
    void Apply();
    void Init();
    bool initialized() const { return initialized_; }

    // {"Text":..,"BaseFrequency":n,"Voice":n}
    std::string GetExtraJson() const override;

    void Awake() override;

private:
    bool isOn_ = false;
    bool initialized_ = false;
};
