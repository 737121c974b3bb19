#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/util/Guid.h"

// The GUID of a Root, item or connection point as components hold it. Beside the value it keeps a text
// copy that exists only while the value is being stored or loaded as text.
class SerializableGuid {
public:
    SerializableGuid() = default;
    SerializableGuid(const Guid& g) : guid_(g) {}  // NOLINT: converts both ways like the value it wraps
    SerializableGuid(const SerializableGuid&) = default;
    SerializableGuid(SerializableGuid&&) = default;
    SerializableGuid& operator=(const SerializableGuid& o) {
        guid_ = o.guid_;
        serializedGuid_ = o.serializedGuid_;
        Changed();
        return *this;
    }
    SerializableGuid& operator=(SerializableGuid&& o) noexcept {
        guid_ = o.guid_;
        serializedGuid_ = std::move(o.serializedGuid_);
        Changed();
        return *this;
    }
    ~SerializableGuid() { Changed(); }

    // Grows whenever any value is assigned, parsed or ends: a copy of a value kept elsewhere (a
    // sender's tag) stays good while this count has not moved since it was taken.
    static std::uint64_t Changes() { return changes_.load(std::memory_order_relaxed); }
    operator Guid() const { return guid_; }

    Guid ToGuid() const { return guid_; }
    static SerializableGuid FromGuid(const Guid& g) { return SerializableGuid(g); }
    // A text that is no GUID is none (the caller's error).
    [[nodiscard]] static std::optional<SerializableGuid> FromString(std::string_view text);

    std::string ToString() const { return guid_.ToString(); }
    bool IsEmpty() const { return guid_.IsEmpty(); }
    int32_t GetHashCode() const { return static_cast<int32_t>(static_cast<uint32_t>(guid_.GetHashCode()) - 1324198676u); }

    // Only the 16-byte values count, never the text copies.
    bool operator==(const SerializableGuid& o) const { return guid_ == o.guid_; }

    // Before the value is stored as text: the copy becomes ToString().
    void OnBeforeSerialize() { serializedGuid_ = ToString(); }
    // After it was loaded as text: parses the copy; a bad text gives the empty GUID and one warning.
    void OnAfterDeserialize();
    const std::optional<std::string>& serializedGuid() const { return serializedGuid_; }
    void SetSerializedGuid(std::optional<std::string> text) { serializedGuid_ = std::move(text); }

private:
    static void Changed() { changes_.fetch_add(1, std::memory_order_relaxed); }

    inline static std::atomic<std::uint64_t> changes_{1};
    Guid guid_;
    std::optional<std::string> serializedGuid_;
};
