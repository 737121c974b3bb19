#pragma once

#include "engine/scene/Behaviour.h"
#include "player/driving/CarDrive.h"

// A remote driver's car controller here: the driver's four buttons drive the seat's engines,
// thrusters, rotation controllers and steering as the driver's own controller does there.
class OnlinePlayCarController final : public Behaviour, public CarDrive {
public:
    bool UpPressed = false, DownPressed = false, LeftPressed = false, RightPressed = false;

    void Init(::DriverSeat& seat);
    // Stops every engine and switches the thrusters off.
    void OnExit();
    // One frame of driving with the buttons held (Update passes the frame time).
    void Drive(float dt);

    void Update() override;
};
