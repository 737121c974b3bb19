#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The registry's links as peers compare them (custom type 'C', code 67): for every registered point,
// the GUID texts of the targets of its outgoing links, in list order.
struct ConnectionsData {
    std::map<std::string, std::vector<std::string>> Data;

    static constexpr char kTypeCode = 'C';
    static constexpr const char* kTypeName = "ConnectionsData";

    // One map: "_type", then "Data" as a map from text to an array of texts.
    static std::vector<uint8_t> Serialize(const ConnectionsData& data);
    // Accepts only our type text; unknown keys are ignored; a wrong value type rejects the record.
    [[nodiscard]] static std::optional<ConnectionsData> Deserialize(std::span<const uint8_t> bytes,
                                                                    std::string* error = nullptr);
};
