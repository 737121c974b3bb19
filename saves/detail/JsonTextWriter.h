#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace detail {

/// Writes JSON text in the save file layout: two spaces per level, one member or element per line,
/// ": " after a name, an empty array or object as "[]"/"{}" on its member's line, no final newline.
/// The caller keeps the nesting balanced; the writer does not check it.
class JsonTextWriter {
public:
    explicit JsonTextWriter(size_t reserveBytes = 0) { out_.reserve(reserveBytes); }

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    /// Member name; the next call writes its value.
    void Key(std::string_view name);

    void Null();
    void Bool(bool v);
    void Int(int64_t v);
    /// Single-precision number in the save float text (round trip, ".0" on integral fixed-point text);
    /// a non-finite value is written 0.0.
    void Float(float v);
    void String(std::string_view v);

    const std::string& text() const { return out_; }
    std::string Take() { return std::move(out_); }

private:
    void BeforeValue();
    void NewLine(size_t depth);
    void Open(char c);
    void Close(char c);

    struct Level {
        uint32_t count = 0;
    };
    // Texts of recent floats by their bits: a level repeats the same grid coordinates and rotations,
    // and a copied text is much cheaper than a formatted and checked one. Made with the first float.
    struct FloatEntry {
        uint32_t bits = 0;
        uint8_t length = 0;  // 0: empty
        char text[27] = {};
    };
    static constexpr int kFloatCacheBits = 10;
    std::unique_ptr<FloatEntry[]> floats_;
    std::vector<Level> stack_;
    std::string out_;
    bool afterKey_ = false;
};

/// The save float text of one value: "20.0", "0.1", "1E-05", "-5.421011E-20", "NaN".
std::string SaveFloatText(float v);
/// Appends `v` as a JSON string literal (quotes, escapes of control characters, '"', '\\',
/// U+0085, U+2028 and U+2029; U+FFFD for each byte of a broken sequence; other UTF-8 passes through).
void AppendJsonString(std::string& out, std::string_view v);

}  // namespace detail
