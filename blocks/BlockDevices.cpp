/*
 * Gives block templates their working parts. For each kind in a compile-time table there is an
 * attach function that adds the device's component, usually to the template's root, and fills its
 * fields from child objects looked up by name. RegisterAll hands each function to ItemTemplates as
 * the factory for its kind, and UnregisterAll replaces it with an empty one. A lookup may give
 * null, so the attach functions store the result as it is but test it before using it themselves.
 * The looks of switches and sensor lamps are materials made once and shared between blocks.
 */
#include "blocks/BlockDevices.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "blocks/controller/Controller.h"
#include "blocks/detail/GadgetParts.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/engines/JetEngineInit.h"
#include "blocks/engines/SideShieldsScroll.h"
#include "blocks/logic/Logic.h"
#include "blocks/logic/Timer.h"
#include "blocks/mods/SimpleModBlock.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "blocks/switches/ButtonEmissionPainter.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "blocks/tv/Pixel.h"
#include "blocks/tv/SecurityCamera.h"
#include "blocks/tv/TV.h"
#include "core/MultiBlock.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/connections/Connection.h"
#include "core/connections/MultiSignalReceiver.h"
#include "core/connections/SignalSender.h"
#include "core/templates/ItemLayers.h"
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
// AttachController looks its receiver up under this name, while the other devices here use kPoint,
// so the controller's template has to name its point differently.
constexpr std::string_view kControllerPoint = "ControllerConnection";

// A missing part is a fault of the template data: logged, and the device field stays empty (every
// device checks its fields before use).
GameObject* Part(GameObject& root, std::string_view name) { return detail::TemplatePart(root, name, "BlockDevices"); }

// Finds a component of type T on the named child. The name and the component must both match, and
// the caller has to accept null.
template <class T>
T* PartComponent(GameObject& root, std::string_view name) {
    return detail::TemplatePartComponent<T>(root, name, "BlockDevices");
}

// Turns a missing part into a null transform, so that callers can assign the result to a field
// without a test of their own.
Transform* PartTransform(GameObject& root, std::string_view name) {
    GameObject* go = Part(root, name);
    return go ? go->transform() : nullptr;
}

// The switch body's two looks: the template's paintable material with a glow while on. Shared by
// every switch, as the switch swaps whole materials and carries the painted colour over itself.
std::shared_ptr<Material> SwitchLook(const MeshRenderer* body, bool on) {
    // Slot 0 holds the off look and slot 1 the on look. Each is filled the first time it is asked
    // for, from the body passed in that call; later calls get the kept material and their own body
    // is not consulted.
    static std::shared_ptr<Material> looks[2];
    std::shared_ptr<Material>& look = looks[on ? 1 : 0];
    if (!look) {
        const auto base = body ? body->sharedMaterial() : nullptr;
        // Works on a copy, because the base is a shared material: renaming it or changing its
        // emission in place would show on whatever else uses it. Without a body or a base
        // material, a default Material is the starting point.
        look = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
        look->SetName(on ? "SwitchOn" : "SwitchOff");
        look->SetColor("_EmissionColor", on ? Color(0.1f, 0.7f, 0.15f, 1) : Color::black);
    }
    return look;
}

// The body is optional: without it the switch has no renderer to repaint, yet it still gets its
// two looks, its text, its sender and its knob.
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
    // The rest position is read from the template and the pressed one is derived from it, so
    // moving the knob in the template moves both. A knob at local y 0.10 sinks to 0.06.
    if (Transform* knob = PartTransform(root, "Knob")) {
        button->Knob = knob;
        button->KnobOffPos = knob->localPosition();
        button->KnobOnPos = knob->localPosition() + Vector3(0, -0.04f, 0);
    }
    button->IndexText = PartComponent<TextMesh>(root, "IndexText");
    button->SignalSender = PartComponent<SignalSender>(root, kPoint);
    // The painter is a separate component that works through this reference, so it is added once
    // the button's fields are filled.
    root.AddComponent<ButtonEmissionPainter>()->PushButton = button;
}

// The gate's kind is a template argument because a table row holds a plain function pointer that
// takes only the root. Each kind thus becomes a function of its own, such as
// AttachGate<LogicType::And>, with no shared switch statement to extend.
template <LogicType kType>
void AttachGate(GameObject& root) {
    auto* gate = root.AddComponent<Logic>();
    gate->Type = kType;
    gate->SignalSender = PartComponent<SignalSender>(root, kPoint);
    // Input and output sit on the same point object, so a gate template needs both signal
    // components on that one child.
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

void AttachDriverSeat(GameObject& root) {
    auto* seat = root.AddComponent<DriverSeat>();
    seat->Connection = PartComponent<Connection>(root, kPoint);
    seat->FirstPersonCamera = PartTransform(root, "FirstPersonCamera");
    seat->LeftHandTarget = PartTransform(root, "LeftHandTarget");
    seat->RightHandTarget = PartTransform(root, "RightHandTarget");
    seat->LeftFootTarget = PartTransform(root, "LeftFootTarget");
    seat->RightFootTarget = PartTransform(root, "RightFootTarget");
}

// Kept apart from the driver's seat because it has no hand or foot targets. Looking those up here
// would log a missing part for each of them.
void AttachPassengerSeat(GameObject& root) {
    auto* seat = root.AddComponent<PassengerSeat>();
    seat->Connection = PartComponent<Connection>(root, kPoint);
    seat->FirstPersonCamera = PartTransform(root, "FirstPersonCamera");
}

// Two rows use this function, Thruster and VK1_A_Jet, so both templates must offer the same part
// names.
void AttachJet(GameObject& root) {
    auto* jet = root.AddComponent<JetEngine>();
    // Before the look fields: the setter refreshes the look, which must not touch the prototype.
    jet->SetMaxForce(1.0f);
    jet->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    jet->FlameEffect = Part(root, "FlameEffect");
    jet->ForceDir = PartTransform(root, "ForceDir");
    jet->MeshRenderer = PartComponent<MeshRenderer>(root, "Nozzle");
    // Read from the root itself and not from a named child, so the MultiBlock has to be on the
    // root before this function runs for the field to be filled.
    jet->MultiBlock = root.GetComponent<MultiBlock>();
    auto* init = root.AddComponent<JetEngineInit>();
    // The flame is looked up a second time, now for its renderer. The renderer and its template
    // material are stored together or not at all, so the default material always belongs to the
    // renderer beside it.
    if (auto* flame = PartComponent<MeshRenderer>(root, "FlameEffect")) {
        init->FlameRenderer = flame;
        init->FlameMaterialDefault = flame->sharedMaterial();
    }
}

// What the rays of sensors and hover engines see: items and the ground, and no-collision blocks
// (which rays hit by design); not bearings, connection markers or paint surfaces.
int SolidLayers() {
    // Each layer number becomes one bit of the mask. If the two layers were 0 and 8, the result
    // would be 1 | 256 = 257, and a ray would pass through objects on any other layer.
    return (1 << ItemLayers::Of(ItemLayers::Default)) | (1 << ItemLayers::Of(ItemLayers::NoCollision));
}

// The lamp's two looks, shared by every sensor: the template's lamp material, dark or glowing.
std::shared_ptr<Material> LampLook(const MeshRenderer* lamp, bool on) {
    // Kept in the same way as the switch looks: the first lamp seen supplies the base for each
    // slot. Here the main colour is replaced as well as the emission, so the template's own lamp
    // colour does not survive.
    static std::shared_ptr<Material> looks[2];
    std::shared_ptr<Material>& look = looks[on ? 1 : 0];
    if (!look) {
        const auto base = lamp ? lamp->sharedMaterial() : nullptr;
        look = base ? std::make_shared<Material>(*base) : std::make_shared<Material>();
        look->SetName(on ? "SensorLampOn" : "SensorLampOff");
        look->SetColor("_Color", on ? Color(1.0f, 0.25f, 0.2f, 1) : Color(0.25f, 0.08f, 0.08f, 1));
        look->SetColor("_EmissionColor", on ? Color(1.0f, 0.2f, 0.1f, 1) : Color::black);
    }
    return look;
}

void AttachSensor(GameObject& root) {
    auto* sensor = root.AddComponent<Sensor>();
    sensor->SignalSender = PartComponent<SignalSender>(root, kPoint);
    MeshRenderer* lamp = PartComponent<MeshRenderer>(root, "Lamp");
    sensor->Lamp = lamp;
    sensor->LampOn = LampLook(lamp, true);
    sensor->LampOff = LampLook(lamp, false);
    // Puts the dark look on at once, so a new sensor does not show the template's plain material
    // until its first change of state.
    if (lamp) lamp->SetSharedMaterial(sensor->LampOff);
    sensor->Ray = PartTransform(root, "Ray");
    sensor->RaycastLayerMask = SolidLayers();
    sensor->MultiBlock = root.GetComponent<MultiBlock>();
}

void AttachHoverEngine(GameObject& root) {
    auto* hover = root.AddComponent<HoverEngine>();
    hover->SignalReceiver = PartComponent<MultiSignalReceiver>(root, kPoint);
    hover->ForcePoint = PartTransform(root, "ForcePoint");
    hover->LayerMask = SolidLayers();
    hover->MultiBlock = root.GetComponent<MultiBlock>();
    hover->BladeIdle = Part(root, "BladeIdle");
    hover->BladeRotate = Part(root, "BladeRotate");
    // The panels are handled one by one, so a template lacking one side still gets a working
    // scroll on the other. The list ends up with up to two entries, left before right.
    for (std::string_view side : {"SideLeft", "SideRight"}) {
        GameObject* panel = Part(root, side);
        if (!panel) continue;
        // The scroll component sits on the panel it colours, and the engine only keeps a reference
        // to it.
        auto* scroll = panel->AddComponent<SideShieldsScroll>();
        scroll->Renderer = panel->GetComponent<MeshRenderer>();
        scroll->EmissionColor = Color(0.2f, 0.8f, 1.0f, 1);
        scroll->AlbedoColor = Color(0.6f, 0.9f, 1.0f, 1);
        scroll->TurnedOffEmissionColor = Color::black;
        scroll->TurnedOffAlbedoColor = Color(0.3f, 0.3f, 0.35f, 1);
        hover->SideShieldsScroll.emplace_back(scroll);
    }
}

void AttachSuspension(GameObject& root) {
    auto* suspension = root.AddComponent<Suspension>();
    // The other half is an item kind of its own with its own row in the table. Only its template
    // path is stored here, and nothing of it is created in this function.
    suspension->SecondBaseTemplate = ItemTemplates::PathOf(ItemType::SuspensionSecondBase);
    suspension->MiddleSpring = PartTransform(root, "MiddleSpring");
    suspension->SpringStart = PartTransform(root, "SpringStart");
    suspension->LengthOffset = -0.1f;  // with ScaleOffset 0.2: the coil just meets the second base
}

// Knows only its own end of the spring. The start belongs to the suspension's template, so neither
// half can fill in the other's field here.
void AttachSecondBase(GameObject& root) {
    auto* base = root.AddComponent<SuspensionSecondBase>();
    base->SpringEnd = PartTransform(root, "SpringEnd");
}

void AttachController(GameObject& root) {
    // On its own child, beside its point: the save rows look the point up from the device's parent.
    GameObject* host = Part(root, "Controller");
    // Falls back to the root when the child is missing, so the block still gets a Controller. The
    // receiver below is looked up from the root in both cases.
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
    // Without a lens the block keeps its SecurityCamera component, but that component's Camera
    // field stays unset.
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
    // The helper receives only the root, so the Mortar is added first and can be found there.
    detail::AttachMortarParts(root);
}

// Serves both mod block kinds in the table. It looks up no parts, so it asks nothing of their
// templates.
void AttachModBlock(GameObject& root) { root.AddComponent<SimpleModBlock>(); }

using T = ItemType;
// Takes the function by reference, which cannot be null, so every row attaches something.
constexpr BlockDevices::Row DeviceRow(ItemType type, void (&attach)(GameObject&)) { return {type, &attach}; }

// The array's length is deduced from the rows, so a new device needs only its line, placed where
// its ItemType value falls. Kinds that share a behaviour repeat the same function, and the
// gadgets' functions come from the detail namespace.
constexpr std::array kRows{
    DeviceRow(T::Engine, AttachEngine),
    DeviceRow(T::Thruster, AttachJet),
    DeviceRow(T::DriverSeat, AttachDriverSeat),
    DeviceRow(T::Switch, AttachSwitch),
    DeviceRow(T::PushButton, AttachPushButton),
    DeviceRow(T::Sensor, AttachSensor),
    DeviceRow(T::Cannon, detail::AttachCannon),
    DeviceRow(T::Controller, AttachController),
    DeviceRow(T::VK1_A_Jet, AttachJet),
    DeviceRow(T::Suspension, AttachSuspension),
    DeviceRow(T::SuspensionSecondBase, AttachSecondBase),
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
    DeviceRow(T::HoverEngine, AttachHoverEngine),
    DeviceRow(T::Beacon, detail::AttachBeacon),
    DeviceRow(T::HeadLamp, detail::AttachHeadLamp),
    DeviceRow(T::PassengerSeat, AttachPassengerSeat),
    DeviceRow(T::PotatoGun, detail::AttachPotatoGun),
    DeviceRow(T::Shield, detail::AttachShield),
    DeviceRow(T::Mortar, AttachMortar),
};

// Comparing neighbours is enough: if each value is greater than the one before it, no value can
// occur twice anywhere. Values 3, 5, 5 fail on the second pair, and so do 3, 7, 5. Starting at 1
// keeps i - 1 in range.
constexpr bool RowsAreSound() {
    for (size_t i = 1; i < kRows.size(); ++i)
        if (ToInt(kRows[i - 1].type) >= ToInt(kRows[i].type)) return false;  // ordered, no repeats
    return true;
}
// Makes a misplaced or repeated row a build error, so it cannot turn into one factory silently
// replacing another at registration.
static_assert(RowsAreSound(), "one row per kind, in ItemType order");

}  // namespace

// The span views the constant table itself, which lives as long as the program, so callers may
// keep it.
std::span<const BlockDevices::Row> BlockDevices::Rows() { return kRows; }

void BlockDevices::RegisterAll() {
    // Only the function pointer is handed over here; no device is attached by this loop.
    for (const Row& row : kRows) ItemTemplates::SetDeviceFactory(row.type, row.attach);
    detail::RegisterGadgetTemplates();
}

// Walks the same table as RegisterAll, so a new row is covered by both without further edits. It
// clears device factories only and makes no call to undo the gadget templates' registration.
void BlockDevices::UnregisterAll() {
    for (const Row& row : kRows) ItemTemplates::SetDeviceFactory(row.type, {});
}
