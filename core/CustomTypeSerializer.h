#pragma once

#include <optional>
#include <string>

#include "core/MsgPackForms.h"
#include "engine/math/Color.h"

// The MessagePack form of colours in network records: a map of "r", "g", "b", "a" (float32), in
// that order. A missing writer, value or reader is refused, naming the argument.
class CustomTypeSerializer {
public:
    [[nodiscard]] static bool Serialize(MsgPackForms::Packer* writer, const Color* value, std::string* error = nullptr);
    // None (with the reason) for a missing reader or anything but such a map of finite numbers.
    [[nodiscard]] static std::optional<Color> Deserialize(const msgpack::object* reader, std::string* error = nullptr);
};
