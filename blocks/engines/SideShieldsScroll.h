#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MeshRenderer;

// The glowing side panel of a hover engine: its second material glows and scrolls while on.
class SideShieldsScroll final : public Behaviour {
public:
    Ref<MeshRenderer> Renderer;
    float Speed = 2;  // texture offset per second
    float offset = 0;
    Color EmissionColor, AlbedoColor, TurnedOffEmissionColor, TurnedOffAlbedoColor;
    bool IsOn = false;

    void TurnOn();
    void TurnOff();

    void Update() override;
};
