#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// One Root as the master's check lists it (custom type 'R', code 82): online id, GUID text, hash.
struct RootSummary {
    int32_t Id = 0;
    std::string Guid;
    int32_t Hash = 0;

    static constexpr char kTypeCode = 'R';
    static constexpr const char* kTypeName = "RootSummary";

    // One map: "_type", "Id", "Guid", "Hash".
    static std::vector<uint8_t> Serialize(const RootSummary& summary);
    // Accepts only our type text; a wrong value type rejects the record.
    [[nodiscard]] static std::optional<RootSummary> Deserialize(std::span<const uint8_t> bytes,
                                                                std::string* error = nullptr);
    bool operator==(const RootSummary&) const = default;
};
