#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class LineRenderer;
class Material;

// On the link line template: the colour the link code gave the line. Once set (Inited), the line
// takes DefaultMaterial in that colour at start and its texture runs along it at one width a second.
class LineRendererInit final : public Behaviour {
public:
    ::Color Color = ::Color::white;
    bool Inited = false;
    std::shared_ptr<Material> DefaultMaterial;

    void Start() override;
    void Update() override;

private:
    Ref<LineRenderer> _lineRenderer;
    float _scrollSpeed = 1;
};
