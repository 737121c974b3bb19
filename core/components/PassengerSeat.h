#pragma once

#include <cstdint>
#include <vector>

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Connection;
class SeatController;

// The passenger-seat device of a seat item: a panel of its wired switches and buttons, no driving.
class PassengerSeat : public Behaviour {
public:
    PassengerSeat() = default;
    // A copy (a placed instance of the template) listens on its own once enabled.
    PassengerSeat(const PassengerSeat& other)
        : Behaviour(other),
          Connection(other.Connection),
          Buttons(other.Buttons),
          FirstPersonCamera(other.FirstPersonCamera),
          CamerasManager(other.CamerasManager),
          IsBusy(other.IsBusy),
          ActorNumber(other.ActorNumber) {}

    Ref<::Connection> Connection;
    std::vector<Ref<GameObject>> Buttons;
    Ref<Transform> FirstPersonCamera;
    Ref<SeatController> CamerasManager;  // set while the local player sits here
    bool IsBusy = false;
    int32_t ActorNumber = -1;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Subscription leaveSubscription_;
};
