#pragma once

#include <string_view>

#include "engine/math/Vector3.h"

enum class MarkerKind {
    Empty,  // a transform the device reads (muzzle, ray origin, spring ends...)
    Text,   // a TextMesh (panel numbers, sign text)
    Light,  // an inactive child with a Light, switched on by its lamp device
};

// A named child without a mesh.
struct MarkerSpec {
    std::string_view name{};
    Vector3 position{};
    Vector3 euler{};
    MarkerKind kind = MarkerKind::Empty;
    std::string_view parent{};
    bool active = true;
    std::string_view text{};  // initial text of a Text marker
    bool proxy = false;       // carries a MultiBlockProxy (a device component lives there)
};
