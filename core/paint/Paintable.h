#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Decoration;
class MultiBlock;
class Renderer;

// A paint surface of an item, a bearing or a decoration. Painting never edits a material in place:
// each look gets one shared material from PaintMaterialCache.
class Paintable : public Behaviour {
public:
    Ref<::MultiBlock> MultiBlock;
    int32_t Index = 0;
    bool Bearing = false;
    Ref<::Decoration> Decoration;
    std::vector<Ref<Renderer>> Renderers;
    ::Color Color = ::Color::white;
    bool Secondary = true;  // paints "_SecondaryColor"; false paints "_Color"

    void Paint(const ::Color& color);
    void Start() override;
};
