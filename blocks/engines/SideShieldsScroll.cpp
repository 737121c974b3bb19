#include "blocks/engines/SideShieldsScroll.h"

#include <cmath>
#include <memory>

#include "engine/math/Vector2.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"

namespace {

// The renderer's own copy of its second material (the panel), or none.
std::shared_ptr<Material> Panel(MeshRenderer* renderer) {
    if (renderer == nullptr || renderer->sharedMaterials().size() < 2) return nullptr;
    return renderer->materials()[1];
}

}  // namespace

void SideShieldsScroll::TurnOn() {
    if (auto m = Panel(Renderer.get())) {
        m->SetColor("_EmissionColor", EmissionColor);
        m->SetColor("_Color", AlbedoColor);
    }
    IsOn = true;
}

void SideShieldsScroll::TurnOff() {
    if (auto m = Panel(Renderer.get())) {
        m->SetColor("_EmissionColor", TurnedOffEmissionColor);
        m->SetColor("_Color", TurnedOffAlbedoColor);
    }
    IsOn = false;
}

void SideShieldsScroll::Update() {
    if (!IsOn) return;
    // Whole turns of the texture look the same; wrapping keeps the float's precision over hours.
    offset = std::fmod(offset - Speed * Time::deltaTime(), 1.0f);
    if (auto m = Panel(Renderer.get())) m->SetMainTextureOffset(Vector2(0, offset));
}
