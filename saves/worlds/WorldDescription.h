#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// One solid piece of terrain: a box in the ground object's frame.
struct WorldGroundBox {
    std::string Name;
    Vector3 Center;
    Vector3 Size{1, 1, 1};
    Quaternion Rotation;
};

// What a world scene holds, as data: built-in worlds are tables of these, and map packages can carry
// the same record as JSON so one builder serves both.
struct WorldDescription {
    std::string Name;
    Vector3 GroundPosition;                 // world position of the ground object (and its Root)
    std::vector<WorldGroundBox> Ground;     // terrain pieces, children of the ground object
    Vector3 SpawnPosition{0, 1, 0};
    Quaternion SpawnRotation;
    Vector3 SunEuler{50, -30, 0};           // directional light, Euler degrees
    Color SunColor = Color::white;
    float SunIntensity = 1.0f;
    Color SkyColor{0.5f, 0.7f, 0.95f, 1};
    Color GroundColor{0.36f, 0.52f, 0.3f, 1};  // base colour of the terrain's surface

    // Members by these names; unknown ones ignored, missing ones keep the defaults above.
    [[nodiscard]] static std::optional<WorldDescription> FromJson(std::string_view text, std::string* error);

    // The built-in worlds by scene name ("BigWorld", "SpaceWorld", "StudioLight", "F_Rainy").
    static const WorldDescription* BuiltIn(std::string_view sceneName);
};
