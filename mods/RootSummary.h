#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What a client holds of one online Root, as the room compares them (custom type 'R', code 82).
struct RootSummary {
    int32_t Id = 0;    // the online Root's id
    std::string Guid;  // the Root's GUID text
    int32_t Hash = 0;  // the Root's content hash

    static constexpr char kTypeCode = 'R';
    static constexpr const char* kTypeName = "RootSummary";

    // One map: "_type", then Id, Guid, Hash.
    static std::vector<uint8_t> Serialize(const RootSummary& summary);
    // Accepts only our type text; unknown keys are ignored; a wrong value type rejects the record.
    [[nodiscard]] static std::optional<RootSummary> Deserialize(std::span<const uint8_t> bytes,
                                                                std::string* error = nullptr);

    bool operator==(const RootSummary&) const = default;
};
