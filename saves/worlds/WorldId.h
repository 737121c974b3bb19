#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The worlds to build on. The names are also the MapName texts of saves.
enum class WorldId : int32_t {
    BigWorld = 0,
    SpaceWorld = 1,
    StudioLight = 2,
    RainyWorld = 3,
    Undefined = 4,
    CustomWorld = 5,
};

inline constexpr std::string_view WorldIdName(WorldId id) {
    switch (id) {
        case WorldId::BigWorld: return "BigWorld";
        case WorldId::SpaceWorld: return "SpaceWorld";
        case WorldId::StudioLight: return "StudioLight";
        case WorldId::RainyWorld: return "RainyWorld";
        case WorldId::Undefined: return "Undefined";
        case WorldId::CustomWorld: return "CustomWorld";
    }
    return {};
}
