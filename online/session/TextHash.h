#pragma once

#include <cstdint>
#include <string_view>

// The 32-bit hash of a descriptive text that every player computes alike: over the text's UTF-16
// units, even units into h1 and odd ones into h2 (both from 5381, ×33 then XOR), h1 + h2 × 1566083941,
// all wrapping.
int32_t TextHash(std::string_view utf8);
