#pragma once

#include <cstdint>
#include <string_view>

// The 32-bit text hash every peer computes alike (item, chunk, Root and connection hashes).
// Runs over the text's UTF-16 code units: h1 and h2 start at 5381; units are taken in pairs until a zero
// unit or the end: h1 = (h1 * 33) ^ first, then h2 = (h2 * 33) ^ second when a non-zero second follows;
// the result is h1 + h2 * 1566083941 as a signed 32-bit value. The empty text gives 371857150.
namespace TextHash {

// `utf8` is decoded to UTF-16 first; an invalid byte counts as U+FFFD so that every peer agrees.
int32_t Of(std::string_view utf8);
int32_t OfUtf16(std::u16string_view units);

}  // namespace TextHash
