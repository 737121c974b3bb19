#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Shield item, carried as JSON text in its network record and item hash.
struct ShieldExtra {
    int32_t Size = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Size", &ShieldExtra::Size));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<ShieldExtra> Parse(std::string_view json) { return ExtraJson::Parse<ShieldExtra>(json); }
};
