/*
 * Hashes text by turning its UTF-8 bytes into UTF-16 units and mixing them in two interleaved
 * lanes. Both steps must stay the same on every player, or equal texts would give different
 * hashes.
 */
#include "online/session/TextHash.h"

#include <vector>

namespace {

void AppendUnits(std::string_view s, std::vector<uint16_t>& out) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // Stays in place for a byte that starts no complete sequence; that byte then counts as one
        // unit.
        uint32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) cp = c;
        else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) { cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu); len = 2; }
        else if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
            cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            len = 3;
        } else if ((c & 0xF8) == 0xF0 && i + 3 < s.size()) {
            cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
            len = 4;
        }
        i += len;
        if (cp >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 leaves 0xF600, giving D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<uint16_t>(cp));
        }
    }
}

}  // namespace

int32_t TextHash(std::string_view utf8) {
    std::vector<uint16_t> units;
    units.reserve(utf8.size());
    AppendUnits(utf8, units);
    // Unsigned, so overflow wraps. For "a", h1 becomes 177573 ^ 97 = 177604 and h2 stays 5381.
    uint32_t h1 = 5381, h2 = 5381;
    for (size_t i = 0; i < units.size(); ++i) {
        if (i % 2 == 0) h1 = (h1 * 33u) ^ units[i];
        else h2 = (h2 * 33u) ^ units[i];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}
