#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <span>
#include <string_view>

/// A write scope over one byte stream, shared by every scope of one NBT file. A child scope marks its parent
/// as having an active child until the child is disposed; the parent refuses tag writes and a second child
/// meanwhile. All numbers are big-endian.
///
/// Lifetime: a parent must outlive its children (declare children after the parent, or dispose them first).
/// Each scope is disposed once; later `Dispose` calls and the destructor do nothing more.
class NbtWriterScope {
public:
    /// Root scope over a stream that the caller keeps.
    explicit NbtWriterScope(std::ostream& stream);
    /// Root scope that owns its stream: disposing the scope flushes and destroys it.
    explicit NbtWriterScope(std::unique_ptr<std::ostream> stream);
    /// Child scope writing into the parent's stream. Throws ScriptParseException when the parent already has
    /// an open child.
    explicit NbtWriterScope(NbtWriterScope& parent);

    NbtWriterScope(const NbtWriterScope&) = delete;
    NbtWriterScope& operator=(const NbtWriterScope&) = delete;
    virtual ~NbtWriterScope();

    /// Warns about scopes closed out of order, releases the parent, and destroys an owned stream.
    virtual void Dispose();

    /// Throws ScriptParseException while a child scope of this scope is open.
    void CheckWritable() const;

    // Raw writes: straight to the stream, no nesting check.
    void WriteByte(std::uint8_t value);
    void WriteBytes(std::span<const std::uint8_t> bytes);
    void WriteInt16(std::int16_t value);
    void WriteUInt16(std::uint16_t value);
    void WriteInt32(std::int32_t value);
    /// UTF-8 bytes preceded by their count as an unsigned 16-bit number. Throws before writing anything when
    /// the text has 65536 bytes or more.
    void WriteString(std::string_view utf8);

    bool hasActiveChild() const { return hasActiveChild_; }
    bool disposed() const { return disposed_; }

protected:
    static void Warn(std::string_view text);
    std::ostream& stream() { return *stream_; }

private:
    std::unique_ptr<std::ostream> ownedStream_;
    std::ostream* stream_ = nullptr;
    bool hasActiveChild_ = false;
    NbtWriterScope* parent_ = nullptr;
    bool disposed_ = false;
};
