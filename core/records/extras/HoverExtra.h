#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a HoverEngine item, carried as JSON text in its network record and item hash.
struct HoverExtra {
    float HoverLevel = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("HoverLevel", &HoverExtra::HoverLevel));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<HoverExtra> Parse(std::string_view json) { return ExtraJson::Parse<HoverExtra>(json); }
};
