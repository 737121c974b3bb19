#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/IExtraSettings.h"
#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Material;
class MeshRenderer;
class MultiSignalReceiver;

// A painted light bar: its light sources shine while the input is on, in the painted colour.
class FlashLights final : public Behaviour, public IExtraSettings {
public:
    Ref<MultiSignalReceiver> SignalReceiver;
    Ref<::MeshRenderer> MeshRenderer;
    std::shared_ptr<Material> OffMaterial, OnMaterial;
    std::vector<Ref<GameObject>> Lights;  // each with a Light and a LightBeam

    bool IsOn() const { return isOn_; }
    // Every value is applied, also a repeated one.
    void SetIsOn(bool value);
    const ::Color& Color() const { return color_; }
    // Lights and beams take the colour at once; the body's glow while on (or when next switched on).
    void SetColor(const ::Color& color);
    void Init();
    bool initialized() const { return initialized_; }

    // {"Color":{...}}
    std::string GetExtraJson() const override;

    void Awake() override;

private:
    ::Color color_ = ::Color::white;
    bool isOn_ = false;
    bool initialized_ = false;
};
