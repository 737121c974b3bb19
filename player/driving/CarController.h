#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Controller;
class DriverSeat;
class GasEngine;
class JetEngine;
class SeatController;

// Drives the machine of the seat the local player sits in: four inputs (forward, back, left,
// right) ramp the wired engines, switch the wired thrusters and rotation controllers, and set the
// seat's steering. Its object is active only while a driver seat is used.
class CarController : public Behaviour {
public:
    static constexpr float kAcceleration = 8.0f;  // speed per second, forward and back
    static constexpr float kCoast = 4.0f;         // towards 0 per second with neither pedal
    static constexpr float kSteering = 30.0f;     // degrees

    static CarController* Instance();
    static void SetInstance(CarController* controller);

    Ref<::DriverSeat> DriverSeat;
    // Devices deleted while driving stay in the lists as empty entries and are skipped.
    std::vector<Ref<GasEngine>> Engines;
    std::vector<Ref<JetEngine>> JetEngines;
    std::vector<Ref<::Controller>> Controllers;
    Ref<SeatController> CamerasManager;

    void Init(::DriverSeat& seat);
    void ExitCar();
    // The exit control: ExitCar and the exit advert, once per seat taken (the driver's and the
    // panel's checks of the same frame both end here).
    void ExitFromControls();

    // One frame of driving with these inputs held and this frame time (Update samples the controls).
    void Drive(bool up, bool down, bool left, bool right, float dt);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool upDown_ = false, downDown_ = false, leftDown_ = false, rightDown_ = false;
};
