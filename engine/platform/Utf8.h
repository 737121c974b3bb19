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

}  // namespace Utf8
