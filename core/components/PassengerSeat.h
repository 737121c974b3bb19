#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class SeatController;

// The passenger-seat device of a seat item.
class PassengerSeat : public Behaviour {
public:
    bool IsBusy = false;
    int32_t ActorNumber = -1;
    Ref<SeatController> CamerasManager;
    std::vector<Ref<GameObject>> Buttons;
};
