#pragma once

// Thruster and jet engine.
struct ThrusterSave {
    float MaxForce = 0;
    bool IsInputConnected = false;  // driven by a driver seat
    bool IsOn = false;
};
