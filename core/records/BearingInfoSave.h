#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One bearing driven by a controller: the bearing's connection GUID text and its task array.
struct BearingInfoSave {
    std::string connectionGUID;
    std::vector<int32_t> Tasks;
};
