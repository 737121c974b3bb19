#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MultiBlock;
class Renderer;

// A paint surface painted through the main colour of a standard material.
class StandardPainter : public Behaviour {
public:
    Ref<::MultiBlock> MultiBlock;
    int32_t Index = 0;
    std::vector<Ref<Renderer>> Renderers;
    ::Color Color = ::Color::white;

    void Paint(const ::Color& color);
    void Start() override;
};
