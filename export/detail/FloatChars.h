#pragma once

namespace detail {

/// Room that `WriteGeneralFloat` needs at `out`: it stores this many bytes, of which the text is the first
/// (at most 13: "-1.234568E+08").
inline constexpr int kGeneralFloatChars = 16;

/// Writes the same text as `FloatText::AppendGeneral(out, v)` (7 significant digits, exact value rounded
/// half away from zero, invariant form) into `out` and returns the end. Most values take a short double
/// computation; only those within a hair of a rounding tie go through the exact decimal expansion.
char* WriteGeneralFloat(char* out, float v);

}  // namespace detail
