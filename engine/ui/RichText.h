#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/RichTextRun.h"

// The rich-text tags a Text keeps in its string: <b>, <i>, <color=#RRGGBB[AA]|name>, <size=N> and
// their closing forms. A tag that is unknown, malformed or closes nothing open stays literal text.
class RichText {
public:
    /// Splits `text` into styled runs; adjacent runs of equal style are merged; empty runs dropped.
    static std::vector<RichTextRun> Parse(std::string_view text, const Color& baseColor, float baseSize);
    /// The visible characters only.
    static std::string Strip(std::string_view text);
    /// "#RRGGBB", "#RRGGBBAA" or a colour name ("red", "orange"...), as the colour tag reads it.
    static std::optional<Color> ParseColor(std::string_view value);
};
