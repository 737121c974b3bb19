#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Bearing;
class SeatController;

// The driver-seat device of a seat item.
class DriverSeat : public Behaviour {
public:
    bool IsBusy = false;            // a player sits in it
    int32_t ActorNumber = -1;
    Ref<SeatController> CamerasManager;
    Ref<Transform> LeftHandTarget, RightHandTarget, LeftFootTarget, RightFootTarget;
    std::vector<Ref<Bearing>> Bearings;      // steered bearings
    std::vector<Ref<GameObject>> Buttons;    // switches and push buttons on its panel, in panel order
    float WheelRotation = 0;
};
