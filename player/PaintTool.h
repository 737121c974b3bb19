#pragma once

#include <memory>
#include <string>

#include "core/build/IBuildTool.h"
#include "engine/math/Color.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"

class AudioClip;
class AudioSource;
class ButtonEmissionPainter;
class FlashLights;
class GameObject;
class Paintable;
class StandardPainter;
class Transform;

// One paint colour in hand: a tap colours what the view ray hits (a paintable block face, a bearing
// face, a decoration, a standard-painted part, a push button's glow, the light of flash lights) and
// announces it.
class PaintTool final : public IBuildTool {
public:
    static constexpr float kRayLength = 8.0f;

    Ref<GameObject> PaintModel;  // shown in hand; its material's "_SecondaryColor" is the colour
    Ref<Transform> CameraTransform;
    int LayerMask = Physics::DefaultRaycastLayers;
    Ref<::AudioSource> Audio;
    std::shared_ptr<AudioClip> PaintSound;
    ::Color Colour = ::Color::white;

    // Each clears the painted item's cached hash and announces the paint.
    static void PaintPaintable(Paintable& paintable, const ::Color& color);
    static void PaintStandard(StandardPainter& painter, const ::Color& color);
    static void PaintButtonEmission(ButtonEmissionPainter& painter, const ::Color& color);
    static void PaintFlashLights(FlashLights& lights, const ::Color& color);

    void Enter(const std::string& itemData) override;
    void FixedTick() override {}
    void Use() override;
    void Exit() override;
    void Tick() override {}

private:
    void PlaySound() const;
};
