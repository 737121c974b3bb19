#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Switch item, carried as JSON text in its network record and item hash.
struct SwitchExtra {
    bool IsOn = false;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("IsOn", &SwitchExtra::IsOn));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<SwitchExtra> Parse(std::string_view json) { return ExtraJson::Parse<SwitchExtra>(json); }
};
