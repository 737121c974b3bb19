#pragma once

#include <string>
#include <vector>

#include "core/EventArgs.h"

// Payload of "DeleteLiftedObjectSend", "LocalPlayerLiftedObject", "LocalPlayerReleasedObject".
struct LiftedObjectsArgs : EventArgs {
    std::vector<std::string> RootGuids;  // GUID texts of the Roots
};
