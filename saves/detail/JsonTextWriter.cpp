/*
 * Builds indented JSON text at the end of out_. stack_ holds one Level per open object or array;
 * its count decides whether a comma is due, and the stack's size gives the indent. Each value
 * passes through BeforeValue, which writes the separators unless Key has just done so and set
 * afterKey_. Calls must therefore alternate Key and value inside an object, and give values alone
 * inside an array.
 */
#include "saves/detail/JsonTextWriter.h"

#include <cmath>
#include <cstring>
#include <charconv>

#include "engine/math/FloatText.h"
#include "engine/platform/Utf8.h"

namespace detail {

void JsonTextWriter::NewLine(size_t depth) {
    out_.push_back('\n');
    out_.append(depth * 2, ' ');
}

void JsonTextWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (stack_.empty()) return;  // top-level value
    Level& level = stack_.back();
    if (level.count > 0) out_.push_back(',');
    NewLine(stack_.size());
    ++level.count;
}

void JsonTextWriter::Open(char c) {
    BeforeValue();
    out_.push_back(c);
    stack_.push_back({});
}

void JsonTextWriter::Close(char c) {
    // Read before the pop. An empty container gets no line break inside, giving {} or [].
    const bool hadMembers = !stack_.empty() && stack_.back().count > 0;
    if (!stack_.empty()) stack_.pop_back();
    if (hadMembers) NewLine(stack_.size());
    out_.push_back(c);
}

void JsonTextWriter::BeginObject() { Open('{'); }
void JsonTextWriter::EndObject() { Close('}'); }
void JsonTextWriter::BeginArray() { Open('['); }
void JsonTextWriter::EndArray() { Close(']'); }

void JsonTextWriter::Key(std::string_view name) {
    // Needs an open object, since back() on an empty stack is undefined.
    Level& level = stack_.back();
    if (level.count > 0) out_.push_back(',');
    NewLine(stack_.size());
    ++level.count;
    AppendJsonString(out_, name);
    out_.append(": ");
    afterKey_ = true;
}

void JsonTextWriter::Null() {
    BeforeValue();
    out_.append("null");
}

void JsonTextWriter::Bool(bool v) {
    BeforeValue();
    out_.append(v ? "true" : "false");
}

void JsonTextWriter::Int(int64_t v) {
    BeforeValue();
    // The longest value, -9223372036854775808, takes 20 characters.
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, res.ptr);
}

void JsonTextWriter::Float(float v) {
    BeforeValue();
    // A non-finite value (a body that blew up) is no JSON number and would make the whole file
    // unreadable for strict readers; it is written as zero.
    if (!std::isfinite(v)) {
        out_.append("0.0");
        return;
    }
    if (!floats_) floats_ = std::make_unique<FloatEntry[]>(size_t{1} << kFloatCacheBits);
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The multiplication spreads the bits, and the top kFloatCacheBits bits of the product pick
    // the slot; a different float landing there overwrites the entry.
    FloatEntry& e = floats_[(bits * 0x9E3779B1u) >> (32 - kFloatCacheBits)];
    // The length test matters for 0.0, whose bits are 0 and could match an entry not yet filled.
    if (e.length == 0 || e.bits != bits) {
        const std::string text = SaveFloatText(v);
        if (text.size() > sizeof e.text) {  // never for a finite float; written without the cache
            out_.append(text);
            return;
        }
        std::memcpy(e.text, text.data(), text.size());
        e.length = static_cast<uint8_t>(text.size());
        e.bits = bits;
    }
    out_.append(e.text, e.length);
}

void JsonTextWriter::String(std::string_view v) {
    BeforeValue();
    AppendJsonString(out_, v);
}

std::string SaveFloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::string text = FloatText::RoundTrip(v);
    // Keeps whole numbers recognisable as floats: 3 becomes 3.0, while 1e+20 is left alone.
    if (text.find_first_of(".Ee") == std::string::npos) text.append(".0");
    return text;
}

void AppendJsonString(std::string& out, std::string_view v) { Utf8::AppendJsonString(out, v, true); }

}  // namespace detail
