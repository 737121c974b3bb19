#pragma once
#include <string_view>

// The desktop's own scene until the game's start-up flow exists: a ground, boxes of each
// material kind (plain, textured, painted, glowing, cut-out, glass, unlit), a directional light,
// a line, a text label, a picture-in-picture screen fed by a second camera, a small UI, and a
// free camera (WASD + right mouse button).
class DemoScene {
public:
    static constexpr std::string_view kName = "DesktopDemo";
    // Registers the builder under kName.
    static void Register();
    static void Build();
};
