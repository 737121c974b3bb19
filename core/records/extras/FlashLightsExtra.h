#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"
#include "engine/math/Color.h"

// The extra settings of a FlashLights item, carried as JSON text in its network record and item hash.
struct FlashLightsExtra {
    ::Color Color;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Color", &FlashLightsExtra::Color));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<FlashLightsExtra> Parse(std::string_view json) { return ExtraJson::Parse<FlashLightsExtra>(json); }
};
