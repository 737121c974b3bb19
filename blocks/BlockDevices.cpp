#include "blocks/BlockDevices.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "blocks/controller/Controller.h"
#include "blocks/detail/GadgetParts.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/logic/Logic.h"
#include "blocks/logic/Timer.h"
#include "blocks/mods/SimpleModBlock.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "blocks/tv/Pixel.h"
#include "blocks/tv/SecurityCamera.h"
#include "blocks/tv/TV.h"
#include "core/MultiBlock.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/templates/ItemTemplates.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// The child objects the template builder names (see ItemTemplates.h).
constexpr std::string_view kPoint = "Connection";
constexpr std::string_view kControllerPoint = "ControllerConnection";

// Depth first below `from` (not `from` itself): names are unique within a template.
GameObject* FindBelow(const Transform& from, std::string_view name) {
    for (int i = 0; i < from.childCount(); ++i) {
        Transform* child = from.GetChild(i);
        if (child->gameObject()->name() == name) return child->gameObject();
        if (GameObject* deeper = FindBelow(*child, name)) return deeper;
    }
    return nullptr;
}

// A missing part is a fault of the template data: logged, and the device field stays empty (every
// device checks its fields before use).
GameObject* Part(GameObject& root, std::string_view name) {
    GameObject* go = FindBelow(*root.transform(), name);
    if (!go) Debug::LogError("BlockDevices: template \"" + root.name() + "\" has no \"" + std::string(name) + "\"");
    return go;
}

template <class T>
T* PartComponent(GameObject& root, std::string_view name) {
    GameObject* go = Part(root, name);
    if (!go) return nullptr;
    T* component = go->GetComponent<T>();
    if (!component)
        Debug::LogError("BlockDevices: \"" + std::string(name) + "\" of template \"" + root.name() +
                        "\" lacks a component its device needs");
    return component;
}

Transform* PartTransform(GameObject& root, std::string_view name) {
    GameObject* go = Part(root, name);
    return go ? go->transform() : nullptr;
}

// The switch body's two looks: the template's paintable material with a glow while on. Shared by
// every switch, as the switch swaps whole materials and carries the painted colour over itself.
std::shared_ptr<Material> SwitchLook(const MeshRenderer* body, bool on) {
    static std::shared_ptr<Material> looks[2];
    std::shared_ptr<Material>& look = looks[on ? 1 : 0];
    if (!look) {
        const auto base = body ? body->sharedMaterial() : nullptr;
        look = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
        look->SetName(on ? "SwitchOn" : "SwitchOff");
        look->SetColor("_EmissionColor", on ? Color(0.1f, 0.7f, 0.15f, 1) : Color::black);
    }
    return look;
}

void AttachSwitch(GameObject& root) {
    auto* sw = root.AddComponent<Switcher>();
    MeshRenderer* body = PartComponent<MeshRenderer>(root, "Body");
    if (body) sw->Renderers.emplace_back(body);
    sw->OnMaterial = SwitchLook(body, true);
    sw->OffMaterial = SwitchLook(body, false);
    // A new switch is off: its body shows the off look from the start.
    if (body) body->SetSharedMaterial(sw->OffMaterial);
    sw->IndexText = PartComponent<TextMesh>(root, "IndexText");
    sw->SignalSender = PartComponent<SignalSender>(root, kPoint);
    sw->Knob = PartTransform(root, "Knob");
}

void AttachPushButton(GameObject& root) {
    auto* button = root.AddComponent<PushButton>();
    // The knob is the pressed part: it glows and sinks while held.
    if (auto* knob = PartComponent<MeshRenderer>(root, "Knob")) button->Renderers.emplace_back(knob);
    if (Transform* knob = PartTransform(root, "Knob")) {
        button->Knob = knob;
        button->KnobOffPos = knob->localPosition();
        button->KnobOnPos = knob->localPosition() + Vector3(0, -0.04f, 0);
    }
    button->IndexText = PartComponent<TextMesh>(root, "IndexText");
    button->SignalSender = PartComponent<SignalSender>(root, kPoint);
}

template <LogicType kType>
void AttachGate(GameObject& root) {
    auto* gate = root.AddComponent<Logic>();
    gate->Type = kType;
    gate->SignalSender = PartComponent<SignalSender>(root, kPoint);
    gate->SignalReceiverInput = PartComponent<MultiSignalReceiver>(root, kPoint);
    gate->MeshRenderer = PartComponent<MeshRenderer>(root, "Body");
    gate->OffColor = Color::black;
    gate->OnColor = Color(0.15f, 0.85f, 0.25f, 1);
}

void AttachTimer(GameObject& root) {
    auto* timer = root.AddComponent<Timer>();
    timer->SignalSender = PartComponent<SignalSender>(root, kPoint);
    timer->SignalReceiverInput = PartComponent<MultiSignalReceiver>(root, kPoint);
    timer->MeshRenderer = PartComponent<MeshRenderer>(root, "Body");
}

void AttachEngine(GameObject& root) {
    auto* engine = root.AddComponent<GasEngine>();
    engine->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
}

void AttachJet(GameObject& root) {
    auto* jet = root.AddComponent<JetEngine>();
    // Before the look fields: the setter refreshes the look, which must not touch the prototype.
    jet->SetMaxForce(1.0f);
    jet->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    jet->FlameEffect = Part(root, "FlameEffect");
    jet->ForceDir = PartTransform(root, "ForceDir");
    jet->MeshRenderer = PartComponent<MeshRenderer>(root, "Nozzle");
    jet->MultiBlock = root.GetComponent<MultiBlock>();
}

void AttachController(GameObject& root) {
    // On its own child, beside its point: the save rows look the point up from the device's parent.
    GameObject* host = Part(root, "Controller");
    auto* controller = (host ? host : &root)->AddComponent<Controller>();
    controller->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kControllerPoint);
}

void AttachPixel(GameObject& root) {
    auto* pixel = root.AddComponent<Pixel>();
    pixel->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    pixel->MeshRenderer = PartComponent<MeshRenderer>(root, "Cell");
    pixel->OffColor = Color(0.12f, 0.12f, 0.12f, 1);
    pixel->OnColor = Color(1.0f, 0.95f, 0.8f, 1);
}

void AttachTV(GameObject& root) {
    auto* tv = root.AddComponent<TV>();
    tv->Screen = PartComponent<MeshRenderer>(root, "Screen");
}

void AttachCamera(GameObject& root) {
    auto* security = root.AddComponent<SecurityCamera>();
    GameObject* lens = Part(root, "CameraLens");
    if (!lens) return;
    auto* camera = lens->AddComponent<Camera>();
    // Off until a TV is linked (SecurityCamera follows the target); below every player camera.
    camera->SetEnabled(false);
    camera->depth = -100.0f;
    camera->fieldOfView = 60.0f;
    camera->nearClipPlane = 0.05f;
    camera->farClipPlane = 300.0f;
    security->Camera = camera;
}

void AttachMortar(GameObject& root) {
    auto* mortar = root.AddComponent<Mortar>();
    mortar->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    detail::AttachMortarParts(root);
}

void AttachModBlock(GameObject& root) { root.AddComponent<SimpleModBlock>(); }

using T = ItemType;
// Takes the function by reference, which cannot be null, so every row attaches something.
constexpr BlockDevices::Row DeviceRow(ItemType type, void (&attach)(GameObject&)) { return {type, &attach}; }

constexpr std::array kRows{
    DeviceRow(T::Engine, AttachEngine),
    DeviceRow(T::Thruster, AttachJet),
    DeviceRow(T::Switch, AttachSwitch),
    DeviceRow(T::PushButton, AttachPushButton),
    DeviceRow(T::Cannon, detail::AttachCannon),
    DeviceRow(T::Controller, AttachController),
    DeviceRow(T::VK1_A_Jet, AttachJet),
    DeviceRow(T::Pixel, AttachPixel),
    DeviceRow(T::FlashLights, detail::AttachFlashLights),
    DeviceRow(T::LogicAnd, AttachGate<LogicType::And>),
    DeviceRow(T::LogicOr, AttachGate<LogicType::Or>),
    DeviceRow(T::LogicXor, AttachGate<LogicType::Xor>),
    DeviceRow(T::LogicNand, AttachGate<LogicType::Nand>),
    DeviceRow(T::LogicNor, AttachGate<LogicType::Nor>),
    DeviceRow(T::LogicNxor, AttachGate<LogicType::Nxor>),
    DeviceRow(T::Timer, AttachTimer),
    DeviceRow(T::SimpleModBlock, AttachModBlock),
    DeviceRow(T::WheelModBlock, AttachModBlock),
    DeviceRow(T::StrobeLights, detail::AttachStrobeLights),
    DeviceRow(T::TV, AttachTV),
    DeviceRow(T::Camera, AttachCamera),
    DeviceRow(T::Sign, detail::AttachSign),
    DeviceRow(T::SpeechBlock, detail::AttachSpeechBlock),
    DeviceRow(T::Beacon, detail::AttachBeacon),
    DeviceRow(T::HeadLamp, detail::AttachHeadLamp),
    DeviceRow(T::PotatoGun, detail::AttachPotatoGun),
    DeviceRow(T::Shield, detail::AttachShield),
    DeviceRow(T::Mortar, AttachMortar),
};

constexpr bool RowsAreSound() {
    for (size_t i = 1; i < kRows.size(); ++i)
        if (ToInt(kRows[i - 1].type) >= ToInt(kRows[i].type)) return false;  // ordered, no repeats
    return true;
}
static_assert(RowsAreSound(), "one row per kind, in ItemType order");

}  // namespace

std::span<const BlockDevices::Row> BlockDevices::Rows() { return kRows; }

void BlockDevices::RegisterAll() {
    for (const Row& row : kRows) ItemTemplates::SetDeviceFactory(row.type, row.attach);
    detail::RegisterGadgetTemplates();
}

void BlockDevices::UnregisterAll() {
    for (const Row& row : kRows) ItemTemplates::SetDeviceFactory(row.type, {});
}
