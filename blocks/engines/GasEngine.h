#pragma once

#include <string>
#include <vector>

#include "core/IExtraSettings.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioSource;
class Bearing;
class MultiSignalReceiver;

// The engine device (item kind Engine): turns its linked bearings at CurrentSpeed every physics step.
// Named apart from the frame driver `Engine`. A signal switches it; when its input is removed it runs
// again at MaxSpeed. While a driver seat is linked, the seat's driving logic writes CurrentSpeed.
class GasEngine final : public Behaviour, public IExtraSettings {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    float CurrentSpeed = 0;
    std::vector<Ref<Bearing>> Bearings;  // filled by the connection rules, in link order
    bool IsDriverSeatConnected = false;
    Ref<::AudioSource> AudioSource;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    float MaxSpeed() const { return maxSpeed_; }
    // A non-finite speed is ignored with a log line.
    void SetMaxSpeed(float speed);
    // Sound pitch: |CurrentSpeed| * 0.0625 * 3, silent while MaxSpeed is 0.
    float Pitch() const;

    void Init();
    bool initialized() const { return initialized_; }
    void RemoveBearing(const Bearing& bearing);

    // {"Power":<MaxSpeed truncated>}
    std::string GetExtraJson() const override;

    void Awake() override;
    void FixedUpdate() override;

private:
    void ClearItemHash();

    bool initialized_ = false;
    float maxSpeed_ = 1;
    bool isOn_ = true;
};
