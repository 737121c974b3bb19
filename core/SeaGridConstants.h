#pragma once

#include <limits>

// The map camera's limits and the sea tiles' grid.
struct SeaGridConstants {
    static constexpr float CameraMargin = 0.5f;     // how far a pinch move may pass the limits
    static constexpr float RayDistance = std::numeric_limits<float>::max();  // map camera drag ray
    static constexpr float SeaTileSize = 110.0f;    // world units per tile side
    static constexpr int SeaTileCells = 5;          // cells per tile side (22 units each)
    static constexpr int SeaGridWidth = 100;        // tile indices wrap modulo this
};
