/*
 * Turns text into GUID values in two ways: one reports a bad text to its caller, the other falls
 * back to the empty GUID and logs.
 */
#include "core/SerializableGuid.h"

#include "engine/platform/Debug.h"

std::optional<SerializableGuid> SerializableGuid::FromString(std::string_view text) {
    const auto g = Guid::Parse(text);
    if (!g) return std::nullopt;
    return SerializableGuid(*g);
}

void SerializableGuid::OnAfterDeserialize() {
    Changed();
    // A missing text copy is parsed like an empty one.
    const std::string text = serializedGuid_.value_or("");
    if (const auto g = Guid::Parse(text)) {
        guid_ = *g;
        return;
    }
    guid_ = Guid::Empty();
    Debug::LogWarning("Attempted to parse invalid GUID string '" + text + "'. The GUID is set to the empty GUID.");
}
