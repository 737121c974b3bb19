#pragma once

#include <string>

#include "engine/math/Color.h"

// Colour texts that feed hashes: every peer must write them alike, so nothing here reads the C locale.
namespace ColorText {

// `value` with exactly `decimals` decimals, halves away from zero on the float's exact value
// (0.0625 -> "0.063"), with `separator` as decimal point.
std::string Fixed(float value, int decimals, char separator = '.');

// "RGBA(r, g, b, a)" with three decimals each: (1, 0.5, 0, 1) -> "RGBA(1.000, 0.500, 0.000, 1.000)".
std::string Rgba(const Color& c, char separator = '.');

}  // namespace ColorText
