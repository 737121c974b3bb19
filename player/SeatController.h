#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The local player's seating: which seat's device the player sits in. Entering and the vehicle
// interface come with the player's driving; leaving frees the seat.
class SeatController : public Behaviour {
public:
    static SeatController* Instance();

    Ref<Component> Seat;  // the DriverSeat or PassengerSeat sat in, or none

    // false: the local player leaves the seat (it is no longer busy).
    void ToggleSeat(bool enter);
    bool InSeat() const { return inSeat_; }

    void Awake() override;
    void OnDestroy() override;

private:
    bool inSeat_ = false;
};
