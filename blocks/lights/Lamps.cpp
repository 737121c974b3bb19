/*
 * Drives signal-controlled lamps and a free-running strobe bar. StrobeLight, HeadLamp and Beacon
 * connect their receiver to SetIsOn once, in Init, and differ in what they switch: a material's
 * emission, a whole object, or light and beam components. StrobesFlashing takes no signal; its
 * Start launches three endless routines that repaint strobe emissions through the static pattern
 * methods.
 */
#include "blocks/lights/Lamps.h"

#include <memory>

#include "blocks/lights/LightBeam.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/paint/MaterialSnapshot.h"
#include "core/paint/PaintMaterialCache.h"
#include "engine/platform/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace {

void SetEmission(const Ref<MeshRenderer>& ref, const Color& color) {
    if (MeshRenderer* r = ref.get())
        if (auto m = r->material()) m->SetColor("_EmissionColor", color);
}

}  // namespace

void StrobeLight::Awake() {
    if (!initialized_) Init();
}

void StrobeLight::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
    if (::MeshRenderer* r = MeshRenderer.get())
        if (auto m = r->material()) m->EnableKeyword("_EMISSION");
}

void StrobeLight::SetIsOn(bool value) {
    SetEmissionColor(value ? OnEmission : OffEmission);
    // Recorded even when SetEmissionColor finds no renderer or material to change.
    isOn_ = value;
}

void StrobeLight::SetEmissionColor(const Color& color) {
    ::MeshRenderer* r = MeshRenderer.get();
    const auto current = r ? r->sharedMaterial() : nullptr;
    if (!current) return;
    // Works on a copy, because the current material may be shared with other elements that must
    // keep their glow.
    auto fresh = std::make_shared<Material>(*current);
    fresh->SetColor("_EmissionColor", color);
    const MaterialSnapshot snapshot(MaterialKind::Paintable, *fresh);
    PaintMaterialCache& cache = PaintMaterialCache::Instance();
    cache.Set(snapshot, fresh);
    // Takes the cache's material for this snapshot rather than the copy itself, so that elements
    // with an equal look end up on one material.
    r->SetSharedMaterial(cache.Get(snapshot));
}

void HeadLamp::Awake() {
    if (!initialized_) Init();
}

void HeadLamp::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

void HeadLamp::SetIsOn(bool value) {
    // Switches the whole object, whereas Beacon below switches components and leaves its light
    // objects active.
    if (GameObject* light = Light.get()) light->SetActive(value);
    isOn_ = value;
}

void Beacon::Awake() {
    if (!initialized_) Init();
}

void Beacon::Init() {
    initialized_ = true;
    MultiSignalReceiver::SwitchOnSignal(SignalReceiver, *this);
}

void Beacon::SetIsOn(bool value) {
    isOn_ = value;
    for (const auto& ref : Lights) {
        GameObject* go = ref.get();
        if (!go) continue;
        auto* light = go->GetComponent<::Light>();
        auto* beam = go->GetComponent<LightBeam>();
        // Only a warning: whichever of the two parts exists is still switched.
        if (!light || !beam) Debug::LogWarning("Beacon: light \"" + go->name() + "\" lacks its light or beam");
        if (light) light->SetEnabled(value);
        if (beam) beam->SetEnabled(value);
    }
}

void Beacon::FixedUpdate() {
    if (!isOn_) return;
    // The up axis is given in world coordinates, hence Space::World; a tilted beacon still spins
    // about its own axis. At 300 degrees a second and a 0.02 s step, the rotor turns 6 degrees per
    // step.
    if (Transform* rotor = Rotor.get()) rotor->Rotate(transform()->up(), RotationSpeed * Time::fixedDeltaTime(), Space::World);
}

void StrobesFlashing::LightFirstThree(const std::vector<Ref<::MeshRenderer>>& strobes) {
    for (size_t i = 0; i < strobes.size(); ++i) SetEmission(strobes[i], i < 3 ? Color::white : Color::black);
}

void StrobesFlashing::LightFromFourth(const std::vector<Ref<::MeshRenderer>>& strobes) {
    // The complement of LightFirstThree: indices 0 to 2 go dark and the rest light up, so a list
    // of three or fewer is all dark.
    for (size_t i = 0; i < strobes.size(); ++i) SetEmission(strobes[i], i < 3 ? Color::black : Color::white);
}

void StrobesFlashing::AllOff(const std::vector<Ref<::MeshRenderer>>& strobes) {
    for (const auto& s : strobes) SetEmission(s, Color::black);
}

void StrobesFlashing::LightRun(const std::vector<Ref<::MeshRenderer>>& strobes, int start, int count) {
    // Clears the previous run first, since the loop below only lights strobes and would otherwise
    // leave a trail.
    AllOff(strobes);
    if (strobes.size() < 6) {
        Debug::LogWarning("StrobesFlashing: a side holds " + std::to_string(strobes.size()) + " strobes, not 6");
        return;
    }
    // The run wraps round the end: start 4 with count 3 lights 4, 5 and 0. The size check above
    // keeps these indices in range.
    for (int k = 0; k < count; ++k) SetEmission(strobes[static_cast<size_t>((start + k) % 6)], Color::white);
}

namespace {

Routine FrontRoutine(StrobesFlashing& self) {
    using S = StrobesFlashing;
    for (;;) {
        // Three flashes of the first group, then three of the other. With a FrontDelay of 0.1 s a
        // flash takes 0.2 s, lit and dark, so the full cycle lasts 1.2 s.
        for (int group = 0; group < 2; ++group)
            for (int flash = 0; flash < 3; ++flash) {
                if (group == 0) S::LightFirstThree(self.FrontStrobes);
                else S::LightFromFourth(self.FrontStrobes);
                co_await WaitForSeconds{self.FrontDelay};
                S::AllOff(self.FrontStrobes);
                co_await WaitForSeconds{self.FrontDelay};
            }
    }
}

Routine SideRoutine(StrobesFlashing& self, bool left) {
    const auto& strobes = left ? self.LeftStrobes : self.RightStrobes;
    int p = 0;
    // Lights the first run before any wait, so a side does not stay dark for the first SideDelay.
    StrobesFlashing::LightRun(strobes, p, 3);
    for (;;) {
        co_await WaitForSeconds{self.SideDelay};
        // Keeps p within 0 to 5. The run of three moves on by one strobe per SideDelay, so at 0.2
        // s it is back at its start after 1.2 s.
        p = (p + 1) % 6;
        StrobesFlashing::LightRun(strobes, p, 3);
    }
}

}  // namespace

void StrobesFlashing::Start() {
    // The routines share no state, so front and sides keep their own pace.
    StartCoroutine(FrontRoutine(*this));
    StartCoroutine(SideRoutine(*this, true));
    StartCoroutine(SideRoutine(*this, false));
}
