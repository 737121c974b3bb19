#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Engine item, carried as JSON text in its network record and item hash.
// the engine's maximum speed, truncated.
struct GasEngineExtra {
    int32_t Power = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Power", &GasEngineExtra::Power));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<GasEngineExtra> Parse(std::string_view json) { return ExtraJson::Parse<GasEngineExtra>(json); }
};
