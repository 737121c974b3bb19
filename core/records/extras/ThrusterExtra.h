#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Thruster and VK1_A_Jet item, carried as JSON text in its network record and item hash.
// the thruster's maximum force, truncated.
struct ThrusterExtra {
    int32_t Power = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Power", &ThrusterExtra::Power));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<ThrusterExtra> Parse(std::string_view json) { return ExtraJson::Parse<ThrusterExtra>(json); }
};
