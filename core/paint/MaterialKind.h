#pragma once

#include <cstdint>

// How a material is painted: through "_SecondaryColor" (Paintable) or "_Color" (Standard). Also the
// element type of an item's MaterialTypes list.
enum class MaterialKind : int32_t {
    Paintable = 0,
    Standard = 1,
};
