#pragma once
#include "engine/math/Quaternion.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class DriverSeat;

// A steering wheel that eases towards a quarter turn either way while the driver steers, and back
// to straight when the steering is released.
class WheelRotation final : public Behaviour {
public:
    Ref<::DriverSeat> DriverSeat;
    float RotSpeed = 1.0f;

    void Start() override;
    void Update() override;

private:
    Quaternion left_, right_;  // +90 and -90 degrees about y
};
