#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;

// A lamp's visible beam as render data: a faint translucent cone along its object's forward axis in
// Color, drawn while the beam is enabled. Its length and opening follow the Light beside it.
class LightBeam final : public Behaviour {
public:
    static constexpr float kAlpha = 0.12f;

    const ::Color& Color() const { return color_; }
    void SetColor(const ::Color& color);
    // The cone's renderer (made on first enable); null before.
    MeshRenderer* cone() const { return cone_.get(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyColor();
    ::Color color_ = ::Color::white;
    Ref<MeshRenderer> cone_;
};
