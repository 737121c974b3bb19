#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <vector>

#include "core/records/extras/ExtraJson.h"

// The extra settings of a Controller item, carried as JSON text in its network record and item hash.
// Tasks: per bearing entry key text, its list of integers (sorted by key).
struct ControllerExtra {
    bool Loop = false;
    float Speed = 0;
    std::map<std::string, std::vector<int32_t>> Tasks;

    static constexpr auto Fields() {
        return std::make_tuple(ExtraJson::F("Loop", &ControllerExtra::Loop), ExtraJson::F("Speed", &ControllerExtra::Speed), ExtraJson::F("Tasks", &ControllerExtra::Tasks));
    }
    std::string ToJson() const { return ExtraJson::Write(*this); }
    [[nodiscard]] static std::optional<ControllerExtra> Parse(std::string_view json) { return ExtraJson::Parse<ControllerExtra>(json); }
};
