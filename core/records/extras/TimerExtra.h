#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Timer item, carried as JSON text in its network record and item hash.
struct TimerExtra {
    int32_t BufferSize = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("BufferSize", &TimerExtra::BufferSize));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<TimerExtra> Parse(std::string_view json) { return ExtraJson::Parse<TimerExtra>(json); }
};
