#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventArgs.h"

// Payload of "DeleteLiftedObjectSend", "LocalPlayerLiftedObject", "LocalPlayerReleasedObject".
struct LiftedObjectsArgs : EventArgs {
    std::vector<std::string> RootGuids;  // GUID texts of the Roots
    int32_t Actor = 0;                   // who lifted them (the received forms)
};
