#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IExtraSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class MultiSignalReceiver;
class ShieldEffect;

// An energy bubble shown while the input is on; Size scales it.
class Shield final : public Behaviour, public IExtraSettings {
public:
    static constexpr int kReadyChecks = 1000;

    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<::ShieldEffect> ShieldEffect;
    Ref<::AudioSource> AudioSource;
    std::shared_ptr<const AudioClip> ActivateSound, DeactivateSound, ImpactSound;

    bool IsOn() const { return isOn_; }
    // A change shows or hides the bubble with its transition and sound once the effect is ready;
    // before that, it is applied (without sound) as soon as the effect gets ready.
    void SetIsOn(bool value);
    int32_t Size() const { return size_; }
    void SetSize(int32_t value);
    void OnImpact();
    void Init();
    bool initialized() const { return initialized_; }

    // {"Size":n}
    std::string GetExtraJson() const override;

    void Awake() override;

private:
    void Play(const std::shared_ptr<const AudioClip>& clip);
    void ApplyWhenReady(bool value);
    int32_t size_ = 4;
    bool isOn_ = false;
    bool initialized_ = false;
};
