#pragma once

#include <memory>
#include <string_view>

class GameObject;
class Material;
class Transform;

// The placement ghosts the tools show where a tap would put the item in hand: each has the shape
// of an item template (its visible meshes at their poses), drawn in one translucent tint.
class PreviewGhosts {
public:
    // An inactive ghost named `field` under `parent`: a Preview on it and a "Model" child holding
    // the template's meshes (a cell-sized box when the template has none). `tint` is copied, so
    // each ghost tints on its own.
    static GameObject* Build(Transform* parent, std::string_view field, std::string_view templatePath,
                             const Material& tint);
};
