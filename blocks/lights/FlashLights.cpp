/*
 * Switches a light bar and paints it. The signal receiver drives SetIsOn, which swaps the body's
 * material and activates the light objects; SetColor passes the paint to lights and beams. Both
 * meet in color_, which outlives switching and is what GetExtraJson reports.
 */
#include "blocks/lights/FlashLights.h"

#include "blocks/guns/detail/WeaponRules.h"
#include "blocks/lights/LightBeam.h"
#include "core/MultiBlock.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/records/extras/FlashLightsExtra.h"
#include "engine/platform/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

void FlashLights::Awake() {
    if (!initialized_) Init();
}

void FlashLights::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

void FlashLights::SetIsOn(bool value) {
    ::MeshRenderer* body = MeshRenderer.get();
    if (body) {
        const auto& look = value ? OnMaterial : OffMaterial;
        // Without a material for this state the body keeps the one it has.
        if (look) body->SetSharedMaterial(look);
    }
    for (const auto& ref : Lights)
        if (GameObject* light = ref.get()) light->SetActive(value);
    isOn_ = value;
    // Has to follow the swap above: the glow belongs to the material now on the body, and a colour
    // set earlier would stay on the replaced one.
    if (value && body)
        if (auto m = body->material()) m->SetColor("_EmissionColor", color_);
}

void FlashLights::SetColor(const ::Color& color) {
    color_ = color;
    for (const auto& ref : Lights) {
        GameObject* go = ref.get();
        if (!go) continue;
        auto* light = go->GetComponent<Light>();
        auto* beam = go->GetComponent<LightBeam>();
        if (!light || !beam) {
            Debug::LogWarning("FlashLights: light \"" + go->name() + "\" lacks its light or beam");
            // One missing part is only warned about; the part that exists still takes the colour.
            if (!light && !beam) continue;
        }
        if (light) light->color = color;
        if (beam) beam->SetColor(color);
    }
    // While off, the body is left alone and SetIsOn(true) applies the stored colour later.
    if (isOn_)
        if (::MeshRenderer* body = MeshRenderer.get())
            if (auto m = body->material()) m->SetColor("_EmissionColor", color_);
    if (MultiBlock* item = detail::ItemOf(*this)) item->ClearCachedHash();
}

std::string FlashLights::GetExtraJson() const { return FlashLightsExtra{.Color = color_}.ToJson(); }
