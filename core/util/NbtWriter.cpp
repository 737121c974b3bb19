/*
 * Builds a compound tag from named tags. Each tag starts with WriteTagHeader, which refuses while
 * a child is open, and then adds its payload through the raw writes of the base scope. Byte arrays
 * and nested compounds are child scopes on the same stream.
 */
#include "core/util/NbtWriter.h"

#include <limits>

#include "core/util/ScriptParseException.h"

NbtWriter::NbtWriter(std::string_view name, std::ostream& stream) : NbtWriterScope(stream) {
    WriteTagHeader(NbtTagType::Component, name);
}

NbtWriter::NbtWriter(std::string_view name, std::unique_ptr<std::ostream> stream) : NbtWriterScope(std::move(stream)) {
    WriteTagHeader(NbtTagType::Component, name);
}

// The base constructor claims the parent first and throws if it is taken, so no header byte is
// written in that case.
NbtWriter::NbtWriter(std::string_view name, NbtWriterScope& parent) : NbtWriterScope(parent) {
    WriteTagHeader(NbtTagType::Component, name);
}

NbtWriter::~NbtWriter() {
    // The base destructor alone would close the scope without the end byte.
    if (!disposed()) Dispose();
}

void NbtWriter::WriteTagHeader(NbtTagType type, std::string_view name) {
    CheckWritable();
    NbtWriterScope::WriteByte(static_cast<std::uint8_t>(type));
    NbtWriterScope::WriteString(name);
}

// A short named "a" with value 258 becomes the bytes 2, 0, 1, 97, 1, 2: type, name length, name,
// value.
void NbtWriter::WriteShort(std::string_view name, std::int16_t value) {
    WriteTagHeader(NbtTagType::Short, name);
    WriteInt16(value);
}

void NbtWriter::WriteString(std::string_view name, std::string_view value) {
    WriteTagHeader(NbtTagType::String, name);
    NbtWriterScope::WriteString(value);
}

void NbtWriter::WriteEmptyList(std::string_view name) {
    WriteTagHeader(NbtTagType::List, name);
    NbtWriterScope::WriteByte(static_cast<std::uint8_t>(NbtTagType::Byte));
    WriteInt32(0);
}

void NbtWriter::WriteByte(std::string_view name, std::uint8_t value) {
    WriteTagHeader(NbtTagType::Byte, name);
    NbtWriterScope::WriteByte(value);
}

std::unique_ptr<NbtByteArrayTagWriter> NbtWriter::BeginByteArray(std::string_view name, std::int32_t length) {
    // Tested before the header, so a refused length leaves the stream as it was.
    if (length < 0) throw ScriptParseException("NorvixExport: Byte array length is negative");
    WriteTagHeader(NbtTagType::ByteArray, name);
    WriteInt32(length);
    return std::make_unique<NbtByteArrayTagWriter>(std::string(name), length, *this);
}

void NbtWriter::WriteByteArray(std::string_view name, std::span<const std::uint8_t> bytes) {
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw ScriptParseException("NorvixExport: Byte array too long (" + std::to_string(bytes.size()) + " bytes)");
    auto array = BeginByteArray(name, static_cast<std::int32_t>(bytes.size()));
    array->Write(bytes);  // the child is disposed by its destructor also when the write throws
    array->Dispose();
}

void NbtWriter::Dispose() {
    if (disposed()) return;
    // The end byte must come first, as the base Dispose may destroy the stream. This raw write
    // skips the child check, so an open child leads to a warning there, not an exception.
    NbtWriterScope::WriteByte(0);
    NbtWriterScope::Dispose();
}
