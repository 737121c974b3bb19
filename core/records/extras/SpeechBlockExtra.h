#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a SpeechBlock item, carried as JSON text in its network record and item hash.
struct SpeechBlockExtra {
    std::string Text;
    int32_t BaseFrequency = 220;
    int32_t Voice = 0;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Text", &SpeechBlockExtra::Text), ExtraJson::F("BaseFrequency", &SpeechBlockExtra::BaseFrequency), ExtraJson::F("Voice", &SpeechBlockExtra::Voice));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<SpeechBlockExtra> Parse(std::string_view json) { return ExtraJson::Parse<SpeechBlockExtra>(json); }
};
