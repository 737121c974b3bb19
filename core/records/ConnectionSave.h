#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/services/ItemType.h"

// One signal connection point as saved.
struct ConnectionSave {
    ::ItemType ItemType = ::ItemType::WoodBlock;        // the kind recorded on the point
    std::optional<std::string> GUID;                // the point's GUID text
    std::vector<std::string> OutgoingConnections;   // GUID texts of the points this one sends to, in link order
    int32_t ConnectionsCount = 0;                   // points linked to this one (0: nothing feeds it)
};
