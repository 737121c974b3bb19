#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Ref.h"

class Bearing;

// One bearing linked to a controller: element 0 of Tasks is the start angle, 1..10 the step angles,
// all in degrees.
struct BearingInfo {
    static constexpr size_t kTaskCount = 11;

    std::string ConnectionGuid;  // GUID text of the bearing's connection point
    Ref<::Bearing> Bearing;
    std::array<int32_t, kTaskCount> Tasks{};
};
