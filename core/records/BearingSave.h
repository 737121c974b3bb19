#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Point.h"
#include "core/records/ConnectionSave.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A bearing on one face of a block. `Side` is the BlockSide number (0 Up, 1 Bottom, 2 Left, 3 Right,
// 4 Back, 5 Forward); only the joint GUID field of that side is ever filled.
struct BearingSave {
    Point BlockPoint;
    Vector3 Position;
    Quaternion Rotation{0, 0, 0, 0};
    int32_t Multiplier = 0;
    int32_t Index = 0;
    int32_t Side = 0;
    ::Color Color{0, 0, 0, 0};  // alpha 0: never painted
    bool IsNeutral = false;
    bool IsControlledBySeat = false;
    bool IsControlledByEngine = false;
    std::optional<ConnectionSave> Connection;
    std::optional<std::string> BackJointGUID;
    std::optional<std::string> ForwardJointGUID;
    std::optional<std::string> UpJointGUID;
    std::optional<std::string> DownJointGUID;
    std::optional<std::string> LeftJointGUID;
    std::optional<std::string> RightJointGUID;
};
