#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "player/driving/CarDrive.h"

class SeatController;

// Drives the machine of the seat the local player sits in: four inputs (forward, back, left,
// right) ramp the wired engines, switch the wired thrusters and rotation controllers, and set the
// seat's steering. Its object is active only while a driver seat is used.
class CarController : public Behaviour, public CarDrive {
public:
    static CarController* Instance();
    static void SetInstance(CarController* controller);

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
