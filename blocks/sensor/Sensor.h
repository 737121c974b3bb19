#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/IExtraSettings.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class Material;
class MeshRenderer;
class MultiBlock;
class SignalSender;

// The sensor (item kind Sensor): watches a ray of RayLength half units in front of it and sends
// on/off through its SignalSender. Button mode: on exactly while something is in the ray; switch
// mode: each new detection toggles it.
class Sensor final : public Behaviour, public IExtraSettings {
public:
    bool SwitchMode = false;
    int32_t RayLength = 1;  // half units: the ray is RayLength * 0.5 long
    Ref<::SignalSender> SignalSender;
    Ref<MeshRenderer> Lamp;
    std::shared_ptr<Material> LampOff, LampOn;
    Ref<Transform> Ray;  // ray origin; its up axis is the ray direction
    int RaycastLayerMask = Physics::DefaultRaycastLayers;
    Ref<::AudioSource> AudioSource;
    std::shared_ptr<const AudioClip> OnSound, OffSound;
    Ref<::MultiBlock> MultiBlock;

    bool IsOn() const { return isOn_; }
    // Lamp, a sound when the output changes, then the output (which signals the wired receivers).
    void SetIsOn(bool value);

    // Whether the ray sees something now.
    bool Detects() const;
    // One physics step of sensing. On an online Root this peer does not own it does nothing: only the
    // owner senses, the others get the result as "SensorValueSet".
    void Sense();

    // {"SwitchMode":b,"RayLength":n}
    std::string GetExtraJson() const override;

    void FixedUpdate() override;

private:
    bool isOn_ = false;
    bool lastDetection_ = false;
};
