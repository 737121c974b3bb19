#pragma once
#include <string_view>

// The sea map: the open sea seen from above, tiled around the point the map camera looks at.
// One finger (or the held mouse) dragged over it pans the camera, two fingers (or the wheel) zoom;
// Back (or Escape) returns to the menus.
class SeaMapScene {
public:
    static constexpr std::string_view kName = "SeaMap";

    static void Register();
    // Registers the scene when it is not yet, then loads it.
    static bool Open();
};
