#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Mortar item, carried as JSON text in its network record and item hash.
// Delay: the explosion delay; Force: the shell speed.
struct MortarExtra {
    float Delay = 0;
    float Force = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Delay", &MortarExtra::Delay), ExtraJson::F("Force", &MortarExtra::Force));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<MortarExtra> Parse(std::string_view json) { return ExtraJson::Parse<MortarExtra>(json); }
};
