#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/util/NbtWriterScope.h"

/// Payload writer of one byte-array tag: a child scope of the compound that began it, taking exactly the
/// declared number of bytes (the header and the count are already written). Disposing it short only warns.
class NbtByteArrayTagWriter final : public NbtWriterScope {
public:
    NbtByteArrayTagWriter(std::string name, std::int32_t declaredLength, NbtWriterScope& parent);
    ~NbtByteArrayTagWriter() override;

    /// Throws ScriptParseException, writing nothing, when the byte would pass the declared length.
    void Write(std::uint8_t value);
    void Write(std::span<const std::uint8_t> bytes);
    void Dispose() override;

    const std::string& name() const { return name_; }
    std::int32_t declaredLength() const { return declaredLength_; }
    std::int64_t written() const { return written_; }

private:
    std::string name_;
    std::int32_t declaredLength_;
    std::int64_t written_ = 0;
};
