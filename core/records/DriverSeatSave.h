/*
 * Holds a driver seat's one saved value, zero unless filled.
 */
#pragma once

struct DriverSeatSave {
    float WheelRotation = 0;
};
