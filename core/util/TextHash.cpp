/*
 * Hashes text with two interleaved accumulators, one for the even and one for the odd positions.
 * Of picks the path: pure ASCII is hashed straight from the bytes, and other text is converted and
 * passed to OfUtf16. The two loops must stay identical, or the same text would hash differently
 * depending on the entry point.
 */
#include "core/util/TextHash.h"

#include "core/util/Utf16.h"

namespace TextHash {

int32_t OfUtf16(std::u16string_view units) {
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    for (size_t i = 0; i < units.size(); i += 2) {
        const char16_t first = units[i];
        if (first == 0) break;
        // Unsigned arithmetic wraps modulo 2^32, which the result relies on. For "a", h1 becomes
        // 177573 ^ 97 = 177604, h2 stays 5381, and the result is 372029373.
        h1 = (h1 * 33u) ^ first;
        if (i + 1 >= units.size()) break;
        const char16_t second = units[i + 1];
        if (second == 0) break;
        h2 = (h2 * 33u) ^ second;
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int32_t Of(std::string_view utf8) {
    bool ascii = true;
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) return OfUtf16(Utf16::FromUtf8(utf8));
    // Fast path: ASCII bytes are their own UTF-16 units.
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    for (size_t i = 0; i < utf8.size(); i += 2) {
        const auto first = static_cast<unsigned char>(utf8[i]);
        if (first == 0) break;
        h1 = (h1 * 33u) ^ first;
        if (i + 1 >= utf8.size()) break;
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        if (second == 0) break;
        h2 = (h2 * 33u) ^ second;
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace TextHash
