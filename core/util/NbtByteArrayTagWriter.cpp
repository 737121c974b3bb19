/*
 * Passes payload bytes to the shared stream and counts them. Both Write methods check the limit
 * before touching the stream; Dispose compares the count with the declared length and then
 * releases the parent for further tags.
 */
#include "core/util/NbtByteArrayTagWriter.h"

#include "core/util/ScriptParseException.h"

NbtByteArrayTagWriter::NbtByteArrayTagWriter(std::string name, std::int32_t declaredLength, NbtWriterScope& parent)
    : NbtWriterScope(parent), name_(std::move(name)), declaredLength_(declaredLength) {}

NbtByteArrayTagWriter::~NbtByteArrayTagWriter() {
    // Must run here: the base destructor can only reach its own Dispose, which has no length
    // check.
    if (!disposed()) Dispose();
}

void NbtByteArrayTagWriter::Write(std::uint8_t value) {
    if (written_ + 1 > declaredLength_)
        throw ScriptParseException("NorvixExport: Byte array length exceeded: max " + std::to_string(declaredLength_));
    WriteByte(value);
    ++written_;
}

void NbtByteArrayTagWriter::Write(std::span<const std::uint8_t> bytes) {
    const std::int64_t total = written_ + static_cast<std::int64_t>(bytes.size());
    // Checked as a whole: with 10 declared and 8 written, a span of 3 is refused entirely, not cut
    // to 2.
    if (total > declaredLength_)
        throw ScriptParseException("NorvixExport: Byte array length exceeded: max " + std::to_string(declaredLength_) +
                                 ", would reach " + std::to_string(total));
    WriteBytes(bytes);
    written_ = total;
}

void NbtByteArrayTagWriter::Dispose() {
    if (disposed()) return;
    if (written_ != declaredLength_)
        Warn("NorvixExport: Byte array length mismatch: expected " + std::to_string(declaredLength_) + " got " +
             std::to_string(written_));
    NbtWriterScope::Dispose();  // a byte array has no terminator
}
