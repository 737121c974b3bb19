#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Color32.h"

// Hexadecimal colour texts ("#E80F0F", "0xffcd03", "ffcd0380").
class HexColorUtils {
public:
    // Drops every "0x" and "#", reads red, green, blue from the first six digits and alpha from the
    // last two when exactly eight remain (else 255). Fewer than six digits or a non-hex digit: none.
    [[nodiscard]] static std::optional<Color32> ParseHexColor(std::string_view text);
};
