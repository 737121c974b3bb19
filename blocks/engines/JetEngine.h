#pragma once

#include <string>

#include "core/IExtraSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioSource;
class MeshRenderer;
class MultiBlock;
class MultiSignalReceiver;

// The jet device (kinds Thruster and VK1_A_Jet): while on, pushes its Root along ForceDir's forward
// axis with MaxForce. Signals switch it; removing an input changes nothing.
class JetEngine final : public Behaviour, public IExtraSettings {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<GameObject> FlameEffect;
    Ref<Transform> ForceDir;
    Ref<::AudioSource> AudioSource;
    Ref<::MeshRenderer> MeshRenderer;
    bool IsDriverSeatConnected = false;
    Ref<::MultiBlock> MultiBlock;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    float MaxForce() const { return maxForce_; }
    // A non-finite force is ignored with a log line.
    void SetMaxForce(float force);
    float currentForce() const { return currentForce_; }
    // The flame shows (and the sound plays) exactly while on with MaxForce > 0.
    bool FlameShown() const { return isOn_ && maxForce_ > 0.0f; }

    void Init();
    bool initialized() const { return initialized_; }

    // {"Power":<MaxForce truncated>}
    std::string GetExtraJson() const override;

    void Awake() override;
    void FixedUpdate() override;

private:
    void RefreshLook();

    bool initialized_ = false;
    float maxForce_ = 0;
    float currentForce_ = 0;
    bool isOn_ = false;
};
