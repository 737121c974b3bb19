#pragma once

struct EngineSave {
    float MaxSpeed = 0;
    float CurrentSpeed = 0;
    bool IsInputConnected = false;  // driven by a driver seat
};
