#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Utf8 {

// UTF-8 text as code points, shared by text fields and the text hash.
// Decodes UTF-8 into code points. Broken sequences become U+FFFD one byte at a time, so typed text
// never loses the characters around a bad byte.
std::vector<char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t codePoint);
std::string Encode(const std::vector<char32_t>& codePoints);
// Number of code points (what a character limit counts), not bytes.
size_t Length(std::string_view text);
// `text` without its last code point.
std::string DropLastCodePoint(std::string_view text);
// No broken, cut-short, overlong or surrogate sequence anywhere in `text`.
bool IsValid(std::string_view text);
// `text` with each byte of a broken sequence replaced by U+FFFD.
std::string Repaired(std::string_view text);
// Appends `text` as a JSON string literal, the one escape of every JSON writer: quotes; '"', '\\' and
// control characters escaped (U+0085, U+2028 and U+2029 too with `escapeLineSeparators`, as line-based
// readers break on them); each byte of a broken sequence written as U+FFFD, so no writer ever makes a
// text that readers refuse; other UTF-8 as it is.
void AppendJsonString(std::string& out, std::string_view text, bool escapeLineSeparators);

}  // namespace Utf8
