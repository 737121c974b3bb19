/*
 * Puts big-endian numbers and length-prefixed text on a stream and tracks which scope may write. A
 * child borrows its parent's stream pointer and sets the parent's flag; Dispose clears it again.
 * The raw writes never look at that flag, so a caller that needs the nesting rule must call
 * CheckWritable first.
 */
#include "core/util/NbtWriterScope.h"

#include <ostream>
#include <string>

#include "core/util/ScriptParseException.h"
#include "engine/platform/Debug.h"

NbtWriterScope::NbtWriterScope(std::ostream& stream) : stream_(&stream) {}

// ownedStream_ is declared before stream_ and so is initialised first, which the get() here relies
// on.
NbtWriterScope::NbtWriterScope(std::unique_ptr<std::ostream> stream)
    : ownedStream_(std::move(stream)), stream_(ownedStream_.get()) {}

NbtWriterScope::NbtWriterScope(NbtWriterScope& parent) : stream_(parent.stream_), parent_(&parent) {
    // The throw comes before the flag is set, and the failed scope's destructor never runs, so the
    // first child keeps its claim.
    if (parent.hasActiveChild_)
        throw ScriptParseException("NorvixExport: A nested NBTWriter clause didn't get disposed properly.");
    parent.hasActiveChild_ = true;
}

NbtWriterScope::~NbtWriterScope() {
    // Derived destructors dispose with their own ending first; this only covers a plain scope.
    if (!disposed_) NbtWriterScope::Dispose();
}

void NbtWriterScope::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (hasActiveChild_) Warn("NorvixExport: An NBT scope is being closed before its child.");
    if (parent_ != nullptr) {
        if (!parent_->hasActiveChild_) Warn("NorvixExport: An NBT scope is being closed after its parent.");
        parent_->hasActiveChild_ = false;
    }
    // A stream that the caller keeps is neither flushed nor closed here.
    if (ownedStream_) {
        ownedStream_->flush();
        ownedStream_.reset();
    }
}

void NbtWriterScope::CheckWritable() const {
    if (hasActiveChild_) throw ScriptParseException("NorvixExport: Writing in an NBT scope that has an active child.");
}

void NbtWriterScope::WriteByte(std::uint8_t value) { stream_->put(static_cast<char>(value)); }

void NbtWriterScope::WriteBytes(std::span<const std::uint8_t> bytes) {
    stream_->write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void NbtWriterScope::WriteInt16(std::int16_t value) { WriteUInt16(static_cast<std::uint16_t>(value)); }

// High byte first: 258 is sent as 1, 2. Negative shorts arrive in two's complement, so -2 is sent
// as 255, 254.
void NbtWriterScope::WriteUInt16(std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
    stream_->write(bytes, 2);
}

void NbtWriterScope::WriteInt32(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
                           static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
    stream_->write(bytes, 4);
}

void NbtWriterScope::WriteString(std::string_view utf8) {
    // 65535 is the largest count the 16-bit prefix can hold; a larger size would be cut by the
    // cast below.
    if (utf8.size() >= 65536)
        throw ScriptParseException("NorvixExport: string is too long (" + std::to_string(utf8.size()) + " bytes)");
    WriteUInt16(static_cast<std::uint16_t>(utf8.size()));
    stream_->write(utf8.data(), static_cast<std::streamsize>(utf8.size()));
}

void NbtWriterScope::Warn(std::string_view text) { Debug::LogWarning(text); }
