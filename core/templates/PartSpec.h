#pragma once

#include <optional>
#include <string_view>

#include "core/templates/ColliderSpec.h"
#include "core/templates/Look.h"
#include "core/templates/PaintRole.h"
#include "core/templates/PartShape.h"
#include "engine/math/Vector3.h"

// One visible piece of a template: a child object with a mesh of `shape` filling `size`.
struct PartSpec {
    std::string_view name{};
    PartShape shape = PartShape::Box;
    Vector3 size{0.5f, 0.5f, 0.5f};
    Vector3 position{};
    Vector3 euler{};  // local rotation, degrees
    Look look = Look::Wood;
    PaintRole paint = PaintRole::None;
    int paintGroup = 0;  // parts of one group share one Paintable / StandardPainter
    ColliderSpec collider{};
    // Its device changes its look or pose at run time: kept out of the Root's merged chunk meshes.
    bool dynamic = false;
    bool active = true;
    std::string_view parent{};  // name of another part or marker; empty: the item's root
    std::optional<Look> secondLook{};  // a second material slot
};
