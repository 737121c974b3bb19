#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Bearing;
class CarController;
class Connection;
class SeatController;

// The driver-seat device of a seat item: it steers its wired bearings to WheelRotation every physics
// step; the car controller drives the rest while the local player sits in it.
class DriverSeat : public Behaviour {
public:
    Ref<::Connection> Connection;            // its outgoing links name the wired devices
    float WheelRotation = 0;                 // degrees: 30 left, -30 right, 0
    std::vector<Ref<Bearing>> Bearings;      // steered bearings
    std::vector<Ref<GameObject>> Buttons;    // switches and push buttons on its panel, in panel order
    Ref<Transform> FirstPersonCamera;
    Ref<::CarController> CarController;      // set while the local player drives it
    Ref<SeatController> CamerasManager;      // set while the local player drives it
    bool IsBusy = false;                     // a player sits in it
    int32_t ActorNumber = -1;
    Ref<Transform> LeftHandTarget, RightHandTarget, LeftFootTarget, RightFootTarget;

    // The steering step on its own (the physics step runs it; benchmarks call it).
    void Steer();

    void Start() override;
    void FixedUpdate() override { Steer(); }
    void OnDestroy() override;
};
