#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/RootSave.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A whole level: the record tree written to a slot file.
struct LevelSave {
    static constexpr int32_t kVersion = 5;
    static constexpr size_t kQuickAccessSlots = 15;

    int32_t Version = 0;
    std::string MapName;        // a WorldId name
    std::string CustomMapId;    // "" for the built-in worlds
    std::string CustomMapName;  // "" for the built-in worlds
    Vector3 PlayerPosition;
    Quaternion PlayerRotation{0, 0, 0, 0};
    bool InDriverSeat = false;
    std::optional<std::string> DriverSeatGUID;
    int32_t DriverSeatCameraMode = 0;  // 0 smooth follow, 1 first person
    std::vector<int32_t> QuickAccess;  // inventory item id per slot, -1 empty
    std::optional<RootSave> GroundRoot;
    std::vector<RootSave> DynamicRoots;
};
