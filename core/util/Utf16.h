#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 for the places where the game counts UTF-16 code units (the text hash).
namespace Utf16 {

// Invalid or truncated UTF-8 sequences become U+FFFD.
std::u16string FromUtf8(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view units);

}  // namespace Utf16
