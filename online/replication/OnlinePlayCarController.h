#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Controller;
class DriverSeat;
class GasEngine;
class JetEngine;

// A remote driver's car controller here: the driver's four buttons drive the seat's engines,
// thrusters, rotation controllers and steering as the driver's own controller does there.
class OnlinePlayCarController final : public Behaviour {
public:
    static constexpr float kAcceleration = 8.0f;  // speed per second
    static constexpr float kCoast = 4.0f;
    static constexpr float kSteering = 30.0f;     // degrees

    bool UpPressed = false, DownPressed = false, LeftPressed = false, RightPressed = false;
    Ref<::DriverSeat> DriverSeat;
    std::vector<Ref<GasEngine>> Engines;
    std::vector<Ref<JetEngine>> JetEngines;
    std::vector<Ref<::Controller>> Controllers;

    void Init(::DriverSeat& seat);
    // Stops every engine and switches the thrusters off.
    void OnExit();
    // One frame of driving with the buttons held (Update passes the frame time).
    void Drive(float dt);

    void Update() override;
};
