#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"
#include "engine/math/Color.h"

// The extra settings of a Sign item, carried as JSON text in its network record and item hash.
struct SignExtra {
    ::Color TextColor;
    ::Color BackgroundColor;
    std::string Text;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("TextColor", &SignExtra::TextColor), ExtraJson::F("BackgroundColor", &SignExtra::BackgroundColor), ExtraJson::F("Text", &SignExtra::Text));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<SignExtra> Parse(std::string_view json) { return ExtraJson::Parse<SignExtra>(json); }
};
