#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "core/util/NbtByteArrayTagWriter.h"
#include "core/util/NbtWriterScope.h"

/// Writes one NBT compound tag: the constructor writes its header (type 10 and the name), each operation
/// appends one named tag, and `Dispose` writes the end byte 0. Every tag operation first checks that no child
/// scope is open, before any of its bytes are written.
class NbtWriter : public NbtWriterScope {
public:
    enum class NbtTagType : std::uint8_t {
        Byte = 1,
        Short = 2,
        Int = 3,
        ByteArray = 7,
        String = 8,
        List = 9,
        Component = 10,  // the compound tag
    };

    /// Root compound over a stream that the caller keeps.
    NbtWriter(std::string_view name, std::ostream& stream);
    /// Root compound owning its stream (destroyed when the writer is disposed).
    NbtWriter(std::string_view name, std::unique_ptr<std::ostream> stream);
    /// Nested compound: the parent counts as having an open child until this writer is disposed.
    NbtWriter(std::string_view name, NbtWriterScope& parent);
    ~NbtWriter() override;

    void WriteShort(std::string_view name, std::int16_t value);
    void WriteString(std::string_view name, std::string_view value);
    /// An empty list whose element type is always Byte.
    void WriteEmptyList(std::string_view name);
    void WriteByte(std::string_view name, std::uint8_t value);
    /// Writes the header and the count; the returned child takes exactly `length` bytes and must be disposed
    /// (or destroyed) before this writer writes again.
    [[nodiscard]] std::unique_ptr<NbtByteArrayTagWriter> BeginByteArray(std::string_view name, std::int32_t length);
    /// Throws ScriptParseException when the array has more than 2^31 - 1 bytes.
    void WriteByteArray(std::string_view name, std::span<const std::uint8_t> bytes);

    void Dispose() override;

protected:
    void WriteTagHeader(NbtTagType type, std::string_view name);

    using NbtWriterScope::WriteByte;
    using NbtWriterScope::WriteString;
};
