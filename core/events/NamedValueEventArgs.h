#pragma once

#include <cstdint>
#include <string>

#include "core/EventArgs.h"

// Payload of "SuspensionInitialized".
struct NamedValueEventArgs : EventArgs {
    std::string RootGuid;  // GUID text of the suspension's new Root
    std::string SecondBaseGuid;
    int32_t OnlineRootId = 0;  // online id of that Root, 0 without one
    std::string FirstBaseGuid;
};
