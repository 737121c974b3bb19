#pragma once

#include <string_view>

enum class ColliderKind {
    None,
    Box,     // the part's box (a rotated part gets a convex hull of its box instead)
    Sphere,  // radius = half of size.x
    Convex,  // the hull of the part's mesh
};

// A solid collider lands on the item's root object (so a hit finds the MultiBlock there) unless
// `onPart` is set; then it stays on the part's own object, on `layer`, with a MultiBlockProxy.
struct ColliderSpec {
    ColliderKind kind = ColliderKind::None;
    bool trigger = false;
    bool onPart = false;
    std::string_view layer = "Default";
};
