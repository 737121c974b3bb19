/*
 * Checks the pointers it is given and leaves the packing and reading of colours to MsgPackForms. A
 * refusal returns false or no colour, and the reason is written only if the caller passed an error
 * string.
 */
#include "core/CustomTypeSerializer.h"

namespace {
bool Refuse(std::string* error, const char* argument) {
    if (error) *error = std::string("argument missing: ") + argument;
    return false;
}
}  // namespace

bool CustomTypeSerializer::Serialize(MsgPackForms::Packer* writer, const Color* value, std::string* error) {
    // Checked first, so if both are missing the error reads "argument missing: writer".
    if (!writer) return Refuse(error, "writer");
    if (!value) return Refuse(error, "value");
    MsgPackForms::Col(*writer, *value);
    return true;
}

std::optional<Color> CustomTypeSerializer::Deserialize(const msgpack::object* reader, std::string* error) {
    if (!reader) {
        Refuse(error, "reader");
        return std::nullopt;
    }
    auto color = MsgPackForms::ReadCol(*reader);
    if (!color && error) *error = "a colour must be a map of r, g, b, a";
    return color;
}
