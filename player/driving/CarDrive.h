#pragma once

#include <vector>

#include "engine/scene/Ref.h"

class Controller;
class DriverSeat;
class GasEngine;
class JetEngine;

// The devices wired to a driver seat and how four held inputs drive them: the local driver's
// controller and a remote driver's controller both drive through it, so a car moves the same
// for everyone in a room.
class CarDrive {
public:
    static constexpr float kAcceleration = 8.0f;  // speed per second, forward and back
    static constexpr float kCoast = 4.0f;         // towards 0 per second with neither pedal
    static constexpr float kSteering = 30.0f;     // degrees

    Ref<::DriverSeat> DriverSeat;
    // Devices deleted while driving stay in the lists as empty entries and are skipped.
    std::vector<Ref<GasEngine>> Engines;
    std::vector<Ref<JetEngine>> JetEngines;
    std::vector<Ref<::Controller>> Controllers;

    // Takes the seat and lists the engines, thrusters and rotation controllers wired to it.
    void WireTo(::DriverSeat& seat);
    // Stops every engine and switches the thrusters off.
    void StopDevices();
    // One frame of driving with these inputs held for this frame time.
    void DriveDevices(bool up, bool down, bool left, bool right, float dt);
};
