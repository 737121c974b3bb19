#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Sensor item, carried as JSON text in its network record and item hash.
struct SensorExtra {
    bool SwitchMode = false;
    int32_t RayLength = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("SwitchMode", &SensorExtra::SwitchMode), ExtraJson::F("RayLength", &SensorExtra::RayLength));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<SensorExtra> Parse(std::string_view json) { return ExtraJson::Parse<SensorExtra>(json); }
};
