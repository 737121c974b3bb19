#pragma once

#include <cstdint>
#include <string>

// What the save needs of the seat controller: whether the player drives, in which seat, which camera.
struct DriverSeatState {
    bool InDriverSeat = false;   // the seat controller is in its car view mode
    std::string DriverSeatGUID;  // GUID text of the seat's item while seated
    int32_t CameraMode = 0;      // CarCameraMode: 0 smooth follow, 1 first person
};
