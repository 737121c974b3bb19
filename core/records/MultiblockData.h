#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/services/ItemType.h"
#include "core/records/BearingData.h"
#include "core/records/DecorationData.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A placed item as it travels to peers (custom type 'M'). Field names are the wire names.
struct MultiblockData {
    std::string Guid;                          // GUID text of the item
    ::ItemType ItemType = ::ItemType::WoodBlock;
    Vector3 RelativePosition;                  // local pose in its Root
    Quaternion RelativeRotation;
    bool Grounded = false;
    std::vector<std::string> ConnectionGuids;  // main point first, then the others in order
    std::string moduuid;
    std::string modname;
    std::string modinfo;
    std::vector<Color> Colors;                 // paintables in order, then standard painters
    std::vector<BearingData> Bearings;
    std::string Extra;                         // the kind's settings as JSON text
    std::vector<DecorationData> Decorations;

    static constexpr char kTypeCode = 'M';
    static constexpr const char* kTypeName = "MultiblockData";

    // One map: "_type" first, then every field in declaration order.
    static std::vector<uint8_t> Serialize(const MultiblockData& data);
    // Accepts only our type text; unknown keys are ignored, missing keys keep the created values;
    // a wrong type, an unknown kind or side, or a non-finite number rejects the whole record.
    [[nodiscard]] static std::optional<MultiblockData> Deserialize(std::span<const uint8_t> bytes,
                                                                   std::string* error = nullptr);

    // The log form ("mblock guid ...\nitemtype ...").
    std::string ToString() const;
};
