#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/EventArgs.h"

// Payload of "MultiblockDeleted" (to peers) and "OnDeleteFromNetwork" (from them).
struct DeleteFromNetworkEventArgs : EventArgs {
    std::string MultiblockGuid;  // the deleted item
    std::vector<std::string> RootGuids;  // Roots the deletion split off
    std::vector<int32_t> OnlineIds;  // their online ids
    std::vector<int32_t> GroupIds;  // their group ids
};
