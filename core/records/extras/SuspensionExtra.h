#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Suspension item, carried as JSON text in its network record and item hash.
// the spring stiffness while the joint exists, else 0.
struct SuspensionExtra {
    float Stiffness = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Stiffness", &SuspensionExtra::Stiffness));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<SuspensionExtra> Parse(std::string_view json) { return ExtraJson::Parse<SuspensionExtra>(json); }
};
