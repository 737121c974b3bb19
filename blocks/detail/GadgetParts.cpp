/*
 * Turns bare templates into working gadgets and builds the projectile and explosion templates in
 * code. The Attach functions add a device component, or in the mortar's case find it, then look up
 * named children and store them in the device's fields; a missing part is logged and leaves its
 * field empty. Lamps get their lights and beams through LampLight, and the weapons and the shield
 * take their clips from GadgetSound, which generates and keeps them. RegisterGadgetTemplates is
 * separate from attaching and only hands builder functions to Resources.
 */
#include "blocks/detail/GadgetParts.h"

#include <cmath>
#include <string>
#include <vector>

#include "blocks/effects/ReturnToEffectsPoolAfter.h"
#include "blocks/guns/Cannon.h"
#include "blocks/guns/Potato.h"
#include "blocks/guns/PotatoGun.h"
#include "blocks/guns/PotatoPool.h"
#include "blocks/lights/FlashLights.h"
#include "blocks/lights/Lamps.h"
#include "blocks/lights/LightBeam.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/mortar/MortarProjectile.h"
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "core/TemplatePath.h"
#include "core/connections/MultiSignalReceiver.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SpeechSynthesizer.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Debug.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"

namespace detail {
namespace {

constexpr std::string_view kPoint = "Connection";

// Tests a child before going into its subtree and returns the first match, so with a repeated name
// the earlier branch wins. The starting object itself is not tested, and null means that no
// descendant matched.
GameObject* FindBelow(const Transform& from, std::string_view name) {
    for (int i = 0; i < from.childCount(); ++i) {
        Transform* child = from.GetChild(i);
        if (child->gameObject()->name() == name) return child->gameObject();
        if (GameObject* deeper = FindBelow(*child, name)) return deeper;
    }
    return nullptr;
}

template <class T>
T* PartComponent(GameObject& root, std::string_view name) {
    return TemplatePartComponent<T>(root, name, "GadgetParts");
}

// Play on awake is turned off so that the source stays silent until something plays it.
AudioSource* QuietSource(GameObject& root) {
    auto* source = root.AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    return source;
}

// The light sources of a lamp: each light marker gets its beam beside its light.
Ref<GameObject> LampLight(GameObject& root, std::string_view name, const Color& color) {
    GameObject* go = GadgetPart(root, name);
    if (!go) return {};
    if (auto* light = go->GetComponent<Light>()) light->color = color;
    // A beam that is already there keeps its own colour; only a newly added one takes the lamp's.
    if (!go->GetComponent<LightBeam>()) go->AddComponent<LightBeam>()->SetColor(color);
    return go;
}

// Keeps one lit and one unlit material for all flash lights. The first call for a state settles
// its look; later calls return the same object whatever body they pass, so a change to it shows on
// every lamp that uses it.
std::shared_ptr<Material> LampLook(const MeshRenderer* body, bool on) {
    static std::shared_ptr<Material> looks[2];
    std::shared_ptr<Material>& look = looks[on ? 1 : 0];
    if (!look) {
        // Copying keeps the emission change off the body's own material; without a body or
        // material, a plain one is the base.
        const auto base = body ? body->sharedMaterial() : nullptr;
        look = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
        look->SetName(on ? "FlashLightsOn" : "FlashLightsOff");
        look->SetColor("_EmissionColor", on ? Color::white : Color::black);
    }
    return look;
}

// Mesh and collider share one radius, so the ball collides where it is drawn; the callers add the
// projectile's own behaviour.
GameObject* Ball(std::string name, float radius, float mass, const Color& color) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Sphere(radius, 12, 8));
    auto material = std::make_shared<Material>();
    material->SetColor(color);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetMass(mass);
    return go;
}

// The ground flag changes only the object's name; both kinds are otherwise set up alike.
GameObject* Explosion(const char* path, bool ground) {
    GameObject* go = GameObject::Create(ground ? "FX_explosion" : "FX_explosion_air");
    // The path is stored on the object because EffectsPool::Delete reads it to find the list the
    // effect goes back to.
    go->AddComponent<TemplatePath>()->Path = path;
    go->AddComponent<ReturnToEffectsPoolAfter>()->Delay = 5;
    auto* particles = go->AddComponent<ParticleSystem>();
    particles->main.loop = false;
    particles->main.duration = 0.3f;
    particles->main.startLifetime = 1.2f;
    particles->main.startSpeed = 6;
    particles->main.startSize = 0.6f;
    particles->main.startColor = Color(1.0f, 0.55f, 0.15f, 1);
    particles->main.gravityModifier = 0.5f;
    particles->main.maxParticles = 80;
    // 250 per second for 0.3 s makes about 75 particles, just under the cap of 80; the last of
    // them die about 1.5 s after the start.
    particles->emission.rateOverTime = 250;
    auto* flash = go->AddComponent<Light>();
    flash->type = LightType::Point;
    flash->color = Color(1.0f, 0.6f, 0.2f, 1);
    flash->intensity = 3;
    flash->range = 8;
    return go;
}

}  // namespace

// A missing part is logged with the caller's and the template's names and comes back as null,
// which callers have to test.
GameObject* TemplatePart(GameObject& root, std::string_view name, std::string_view who) {
    GameObject* go = FindBelow(*root.transform(), name);
    if (!go)
        Debug::LogError(std::string(who) + ": template \"" + root.name() + "\" has no \"" + std::string(name) + "\"");
    return go;
}

GameObject* GadgetPart(GameObject& root, std::string_view name) { return TemplatePart(root, name, "GadgetParts"); }

Transform* GadgetPartTransform(GameObject& root, std::string_view name) {
    GameObject* go = GadgetPart(root, name);
    return go ? go->transform() : nullptr;
}

// Builds a clip on the first request for a name and keeps it in a static list, so later requests
// return the same shared clip.
std::shared_ptr<const AudioClip> GadgetSound(std::string_view name) {
    struct Sound {
        std::string name;
        std::shared_ptr<const AudioClip> clip;
    };
    static std::vector<Sound> sounds;
    for (const Sound& s : sounds)
        if (s.name == name) return s.clip;
    // A decaying noise burst: longer and lower for the big guns.
    const bool big = name == "boom" || name == "cannon";
    const int rate = 22050;
    // 0.6 s or 13230 frames for the big guns, 0.2 s or 4410 frames for the rest. Multiplying by 6
    // before dividing by 10 avoids the zero that 6 / 10 gives in integers.
    const int frames = big ? rate * 6 / 10 : rate / 5;
    std::vector<float> samples(static_cast<size_t>(frames));
    // The seed depends only on the length of the name, so a sound does not vary between runs:
    // "boom" gives 4 x 7919 + 17 = 31693.
    Random noise(static_cast<uint32_t>(name.size()) * 7919u + 17u);
    float low = 0;
    for (int i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // A one-pole low-pass filter: low moves a fraction of the way to each new random value,
        // and the smaller fraction gives the duller sound. It stays within -1..1, so after the 0.9
        // factor no sample exceeds 0.9 in size.
        low += (noise.Range(-1.0f, 1.0f) - low) * (big ? 0.08f : 0.3f);
        samples[static_cast<size_t>(i)] = low * std::exp(-5.0f * t) * 0.9f;
    }
    auto clip = AudioClip::Create(std::string(name), std::move(samples), 1, rate);
    sounds.push_back({std::string(name), clip});
    return clip;
}

void AttachCannon(GameObject& root) {
    auto* cannon = root.AddComponent<Cannon>();
    // The receiver comes from the child named by kPoint, while the audio source is added to the
    // root itself.
    cannon->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    cannon->MuzzleEffect = GadgetPart(root, "MuzzleEffect");
    cannon->Muzzle = GadgetPartTransform(root, "Muzzle");
    cannon->AudioSource = QuietSource(root);
    cannon->ShootSound = GadgetSound("cannon");
}

void AttachPotatoGun(GameObject& root) {
    auto* gun = root.AddComponent<PotatoGun>();
    gun->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    gun->MuzzleEffect = GadgetPart(root, "MuzzleEffect");
    gun->Muzzle = GadgetPartTransform(root, "Muzzle");
    gun->AudioSource = QuietSource(root);
    gun->ShootSound = GadgetSound("pop");
}

void AttachMortarParts(GameObject& root) {
    auto* mortar = root.GetComponent<Mortar>();
    // The mortar's component must already be on the root; without it nothing is attached.
    if (!mortar) return;
    mortar->MuzzleEffect = GadgetPart(root, "MuzzleEffect");
    mortar->Muzzle = GadgetPartTransform(root, "Muzzle");
}

void AttachFlashLights(GameObject& root) {
    auto* lamp = root.AddComponent<FlashLights>();
    lamp->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    MeshRenderer* body = PartComponent<MeshRenderer>(root, "Body");
    lamp->MeshRenderer = body;
    lamp->OnMaterial = LampLook(body, true);
    lamp->OffMaterial = LampLook(body, false);
    // The template starts with the unlit look; without a body the lamp still holds both materials
    // but has no renderer.
    if (body) body->SetSharedMaterial(lamp->OffMaterial);
    for (std::string_view name : {"Light1", "Light2"})
        if (Ref<GameObject> light = LampLight(root, name, Color::white)) lamp->Lights.push_back(light);
}

// Seven independent strobes: the component goes on each element rather than on the root, and
// Strobe3 listens to Connection3. A missing element is skipped without stopping the others.
void AttachStrobeLights(GameObject& root) {
    for (int i = 1; i <= 7; ++i) {
        const std::string n = std::to_string(i);
        GameObject* element = GadgetPart(root, "Strobe" + n);
        if (!element) continue;
        auto* strobe = element->AddComponent<StrobeLight>();
        strobe->SignalReceiver = PartComponent<MultiSignalReceiver>(root, "Connection" + n);
        strobe->MeshRenderer = element->GetComponent<MeshRenderer>();
        strobe->OnEmission = Color(1.0f, 0.85f, 0.4f, 1);
    }
}

void AttachHeadLamp(GameObject& root) {
    auto* lamp = root.AddComponent<HeadLamp>();
    lamp->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    lamp->Light = LampLight(root, "Light", Color(1.0f, 0.95f, 0.85f, 1));
    lamp->MeshRenderer = PartComponent<MeshRenderer>(root, "Lens");
}

void AttachBeacon(GameObject& root) {
    auto* beacon = root.AddComponent<Beacon>();
    beacon->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    beacon->Rotor = GadgetPartTransform(root, "Rotor");
    const Color amber(1.0f, 0.55f, 0.05f, 1);
    for (std::string_view name : {"Light1", "Light2"}) {
        Ref<GameObject> light = LampLight(root, name, amber);
        if (!light) continue;
        // The objects stay active; the beacon switches their light and beam.
        light->SetActive(true);
        // Light and beam start switched off, and LampLight has already made sure that the beam
        // exists.
        if (auto* l = light->GetComponent<Light>()) l->SetEnabled(false);
        if (auto* b = light->GetComponent<LightBeam>()) b->SetEnabled(false);
        beacon->Lights.push_back(light);
    }
}

void AttachShield(GameObject& root) {
    auto* shield = root.AddComponent<Shield>();
    shield->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    shield->AudioSource = QuietSource(root);
    shield->ActivateSound = GadgetSound("shield-on");
    shield->DeactivateSound = GadgetSound("shield-off");
    shield->ImpactSound = GadgetSound("shield-hit");
    GameObject* bubble = GadgetPart(root, "ShieldEffect");
    // Without a bubble the shield keeps its receiver and sounds, but its ShieldEffect stays empty.
    if (!bubble) return;
    // The effect runs from the start (its ready flag needs frames); hidden, it draws and stops nothing.
    bubble->SetActive(true);
    auto* effect = bubble->AddComponent<ShieldEffect>();
    effect->Renderer = bubble->GetComponent<MeshRenderer>();
    effect->Collider = bubble->GetComponent<Collider>();
    effect->SetShown(false, false);
    bubble->transform()->SetLocalScale({4, 4, 4});
    shield->ShieldEffect = effect;
}

void AttachSign(GameObject& root) {
    auto* sign = root.AddComponent<Sign>();
    sign->TextUI = PartComponent<TextMesh>(root, "Text");
    sign->BackgroundRenderer = PartComponent<MeshRenderer>(root, "Board");
}

void AttachSpeechBlock(GameObject& root) {
    auto* block = root.AddComponent<SpeechBlock>();
    block->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    auto* speech = root.AddComponent<SpeechSynthesizer>();
    speech->Output = QuietSource(root);
    block->Speech = speech;
    // Called last, once the receiver and the synthesizer with its output are in place.
    block->Apply();
}

void RegisterGadgetTemplates() {
    Resources::Register(Mortar::kShellTemplate, [] {
        GameObject* go = Ball("MortarProjectile", 0.12f, 5.0f, Color(0.15f, 0.17f, 0.15f, 1));
        auto* shell = go->AddComponent<MortarProjectile>();
        shell->ShootSounds = {GadgetSound("thump")};
        shell->ExplosionSound = GadgetSound("boom");
        go->AddComponent<MortarProjectileDelay>();
        return go;
    });
    Resources::Register(PotatoPool::kTemplatePath, [] {
        GameObject* go = Ball("Potato", 0.08f, 0.3f, Color(0.72f, 0.55f, 0.3f, 1));
        go->AddComponent<Potato>();
        return go;
    });
    // The registered key and the path stored on the effect are the same constant; they must match
    // for EffectsPool to take the effect back.
    Resources::Register(MortarProjectile::kGroundEffect, [] { return Explosion(MortarProjectile::kGroundEffect, true); });
    Resources::Register(MortarProjectile::kAirEffect, [] { return Explosion(MortarProjectile::kAirEffect, false); });
}

}  // namespace detail
