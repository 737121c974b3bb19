#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/records/SaveDictionary.h"
#include "engine/math/Vector3.h"

// A mod block. A dictionary absent from the text (or null) stays none and leaves the block's own.
struct SimpleModBlockSave {
    std::string uuid;
    std::string modname;
    std::string modinfo;
    std::optional<SaveDictionary<int32_t>> dataInt;
    std::optional<SaveDictionary<std::string>> dataString;
    std::optional<SaveDictionary<bool>> dataBoolean;
    std::optional<SaveDictionary<float>> dataFloat;
    std::optional<SaveDictionary<Vector3>> dataVector3;
    std::string dif;
    std::string nor;
    std::string met;
    float scale = 0;
    std::string mesh;
};
