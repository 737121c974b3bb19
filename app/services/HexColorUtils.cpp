/*
 * Parses colour texts by stripping the prefixes and then reading fixed digit pairs. A bad digit
 * travels up as -1, then as nullopt.
 */
#include "app/services/HexColorUtils.h"

#include <string>

namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Needs at + 1 inside the text; the caller's length checks see to that.
std::optional<uint8_t> Byte(const std::string& s, size_t at) {
    const int hi = Hex(s[at]);
    const int lo = Hex(s[at + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<uint8_t>(hi * 16 + lo);
}

void RemoveAll(std::string& s, std::string_view what) {
    // The search text must not be empty, or the loop would never end.
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at)) s.erase(at, what.size());
}

}  // namespace

std::optional<Color32> HexColorUtils::ParseHexColor(std::string_view text) {
    std::string s(text);
    RemoveAll(s, "0x");
    RemoveAll(s, "#");
    if (s.size() < 6) return std::nullopt;
    const auto r = Byte(s, 0);
    const auto g = Byte(s, 2);
    const auto b = Byte(s, 4);
    if (!r || !g || !b) return std::nullopt;
    uint8_t a = 255;
    // "ffcd0380" gives 255, 205, 3 and alpha 128. With seven digits, or more than eight, the extra
    // ones are ignored.
    if (s.size() == 8) {
        const auto parsed = Byte(s, 6);
        if (!parsed) return std::nullopt;
        a = *parsed;
    }
    return Color32{*r, *g, *b, a};
}
