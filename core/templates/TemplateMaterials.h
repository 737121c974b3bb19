#pragma once

#include <memory>

#include "core/templates/ItemTemplateSpec.h"

class Material;

// One shared material per look, made on first use. Painting never edits these in place (it takes
// copies through the paint cache), and devices that change a look use their renderer's own instance.
class TemplateMaterials {
public:
    static std::shared_ptr<Material> Get(Look look);
    // Whether the look is painted through "_SecondaryColor" (MaterialKind::Paintable).
    static bool IsPaintable(Look look);
};
