#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace detail {

// Decodes UTF-8 into code points. Broken sequences become U+FFFD one byte at a time, so typed text
// never loses the characters around a bad byte.
std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(const std::vector<char32_t>& codePoints);
// Number of code points (what a character limit counts), not bytes.
size_t Utf8Length(std::string_view text);
// `text` without its last code point.
std::string DropLastCodePoint(std::string_view text);

}  // namespace detail
