/*
 * Composes the game scene: it installs the callbacks through which lower layers reach the
 * managers, registers the build tools, connects the on-screen controls, fills the inventory and
 * gives the save system what it must store. Awake does this in a fixed order, then Start either
 * restores a saved level or begins a new one. When a local player arrives with another build
 * controller, the tool and inventory part runs again for it. Tool factories, the mod provider and
 * the known mod ids are static, so they are shared between instances and outlast them.
 */
#include "app/DependencyInjector.h"

#include <cmath>
#include <set>
#include <string>

#include "app/blueprints/SaveProgressScreen.h"
#include "app/inventory/InventoryPopup.h"
#include "app/services/AdsManager.h"
#include "app/services/AppPrefs.h"
#include "app/inventory/QuickAccessInventoryPanel.h"
#include "app/inventory/QuickAccessPanel.h"
#include "app/services/GameConstants.h"
#include "blocks/connections/ConnectTool.h"
#include "blocks/connections/ConnectionRules.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/HoverEngine.h"
#include "blocks/engines/JetEngine.h"
#include "blocks/logic/Timer.h"
#include "blocks/mods/IModScriptHost.h"
#include "blocks/mods/SimpleModBlock.h"
#include "mods/ModsHooks.h"
#include "mods/ModsLoader.h"
#include "blocks/mortar/Mortar.h"
#include "blocks/shield/Shield.h"
#include "blocks/shield/ShieldEffect.h"
#include "blocks/sign/Sign.h"
#include "blocks/sign/SpeechBlock.h"
#include "blocks/sensor/Sensor.h"
#include "blocks/suspension/Suspension.h"
#include "blocks/suspension/SuspensionJointCase.h"
#include "blocks/suspension/SuspensionSecondBase.h"
#include "blocks/switches/PushButton.h"
#include "blocks/switches/Switcher.h"
#include "core/Decoration.h"
#include "core/util/Guid.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/RootHooks.h"
#include "core/TutorialHooks.h"
#include "core/build/BuildController.h"
#include "core/bearings/JointData.h"
#include "core/build/BuildDeviceHooks.h"
#include "core/build/BuildToolHooks.h"
#include "core/build/IBuildTool.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/components/SeatHooks.h"
#include "core/connections/Connection.h"
#include "core/events/BuildControllerEventArgs.h"
#include "core/events/LoadBlueprintArgs.h"
#include "core/events/RootEventArgs.h"
#include "core/inventory/InventoryDefaults.h"
#include "core/inventory/InventoryItemList.h"
#include "core/inventory/QuickAccessSlots.h"
#include "core/preview/PlacementPreview.h"
#include "core/tools/GravityTool.h"
#include "core/tools/GravityToolHooks.h"
#include "core/events/BlueprintSavedEventArgs.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchControl.h"
#include "engine/ui/TouchControls.h"
#include "mods/RecalculateMassService.h"
#include "mods/RootsManager.h"
#include "online/replication/OnlinePlayPlayersManager.h"
#include "online/replication/OnlineReplication.h"
#include "online/session/GroupsManager.h"
#include "online/replication/OnlinePlayRootsManager.h"
#include "online/session/OnlinePlayManager.h"
#include "player/BlockPlacementTool.h"
#include "player/ConnectionHandTool.h"
#include "player/EmptyHandTool.h"
#include "player/GravityToolGUI.h"
#include "player/SeatController.h"
#include "player/character/FirstPersonController.h"
#include "player/driving/CarController.h"
#include "player/driving/CarUI.h"
#include "player/input/SmartInputManager.h"
#include "saves/SaveManager.h"
#include "saves/restore/LevelRestoreHooks.h"
#include "saves/restore/LevelRestorer.h"
#include "saves/worlds/WorldSceneLoader.h"
#include "tutorial/TutorialManager.h"

namespace {

// The array is a function-local static, built on the first call, so a factory may be set from any
// start-up code whatever the order of initialisation. An empty entry means that the slot has no
// tool.
std::array<DependencyInjector::ToolFactory, size_t(DependencyInjector::ToolSlot::Count)>& Factories() {
    static std::array<DependencyInjector::ToolFactory, size_t(DependencyInjector::ToolSlot::Count)> factories;
    return factories;
}

// Empty until somebody sets it. InstallHooks puts the mod loader here only if it is still empty,
// so a provider set earlier wins.
DependencyInjector::ModEntriesProvider& ModEntries() {
    static DependencyInjector::ModEntriesProvider provider;
    return provider;
}

// The UUIDs of the mod blocks the mod loader put into the inventory: the mods installed on this device.
std::set<std::string, std::less<>>& KnownModUuids() {
    // The transparent comparator lets IsModKnown look up a string_view directly, without building
    // a std::string for each question.
    static std::set<std::string, std::less<>> known;
    return known;
}

Routine RegisterGroundRootNextFrame() {
    // The event goes out a frame later, so listeners added during this frame's start-up are
    // already in place. The current root is read after the wait too, not when the routine is
    // started.
    co_await WaitForNextFrame{};
    RootEventArgs args;
    args.Root = SaveManager::Instance().CurrentRoot.get();
    EventBus::DispatchEvent("RegisterRoot", args);
}

// Both the restorer and the blueprint are taken by value, because a coroutine keeps its value
// parameters in its own frame. This shared pointer is what holds the restorer alive until the
// inner routine ends.
Routine PlaceBlueprint(std::shared_ptr<LevelRestorer> restorer, BlueprintSave blueprint, bool showLoading, bool freeze) {
    co_await restorer->LoadBlueprintRoutine(std::move(blueprint), showLoading, freeze);
}

}  // namespace

void DependencyInjector::SetToolFactory(ToolSlot slot, ToolFactory factory) {
    // Count is the size of the array, so it and anything above it has no entry and would index
    // past the end.
    if (slot >= ToolSlot::Count) return;
    Factories()[size_t(slot)] = std::move(factory);
}

void DependencyInjector::SetModEntriesProvider(ModEntriesProvider provider) { ModEntries() = std::move(provider); }

// Empties the slots but keeps the array. Tools already registered stay with their controller;
// MakeTool answers null for each slot until a factory is set again.
void DependencyInjector::ClearToolFactories() {
    for (auto& f : Factories()) f = nullptr;
}

// Null for a name that has no entry as well as for an entry whose reference is empty, so a caller
// needs a single test.
GameObject* DependencyInjector::Preview(std::string_view field) const {
    const auto it = Previews.find(field);
    return it == Previews.end() ? nullptr : it->second.get();
}

// The row is null for tools that are not driven by the registration table, such as bearing,
// hammer, paint and gravity; a factory for those slots must not read it. An empty slot gives null,
// which RegisterTool accepts.
std::shared_ptr<IBuildTool> DependencyInjector::MakeTool(ToolSlot slot, ItemType type, const ItemRegistrationRow* row) {
    const ToolFactory& factory = Factories()[size_t(slot)];
    return factory ? factory(*this, type, row) : nullptr;
}

void DependencyInjector::RegisterTool(ItemType type, std::shared_ptr<IBuildTool> tool) {
    // A null tool is simply not registered. This lets SetupTools pass on the result of MakeTool
    // unchecked when a factory was never set.
    if (!tool) return;
    if (::BuildController* controller = BuildController.get()) controller->SetupTool(type, std::move(tool));
}

// The tool and its PlacementPreview work on the same preview object, which is null when the row's
// field has no entry in Previews. Camera and the layer mask are read here once, so they must be
// set before the tools are made; a later change does not reach this preview.
void DependencyInjector::RegisterPlacementTool(const ItemRegistrationRow& row) {
    auto tool = std::make_shared<BlockPlacementTool>();
    GameObject* preview = Preview(row.PreviewField);
    tool->PreviewObject = preview;
    tool->TemplatePath = std::string(row.TemplateName);
    tool->IsModBlock = IsModKind(row.Type);
    if (const ::BuildController* controller = BuildController.get()) tool->Audio = controller->AudioSource;
    tool->PreviewControl = std::make_unique<PlacementPreview>(Camera.get(), preview, PreviewLayerMask);
    RegisterTool(row.Type, std::move(tool));
}

// Makes a pair: ConnectTool gets the line, the ray mask and the rules, while ConnectionHandTool
// gets the model and the mode camera and is the one the controller knows. The mask, the camera,
// the preview line and ConnectionRules are read now, so all of them have to exist before this
// call.
void DependencyInjector::RegisterConnectTool() {
    auto connect = std::make_shared<ConnectTool>();
    connect->PreviewLine = LineRendererPreview;
    connect->ViewTransform = Camera;
    connect->ConnectionLayerMask = ConnectionToolLayerMask;
    connect->LineTemplate = LineTemplate;
    connect->Rules = ConnectionRules.get();
    connect->RotationToggleButton = ToggleRotationButton;
    auto hand = std::make_shared<ConnectionHandTool>();
    hand->ModeCamera = ConnectionToolModeCamera;
    hand->ToolModel = ConnectionTool;
    hand->Connector = connect;
    RegisterTool(ItemType::ConnectionTool, std::move(hand));
    // The reverse control flips the bearing this connect tool hovers.
    GameObject* toggle = ToggleRotationButton.get();
    if (Button* button = toggle ? toggle->GetComponent<Button>() : nullptr) {
        // The button holds the tool weakly: a click after the tool is gone does nothing, and the
        // subscription does not keep a replaced tool alive.
        std::weak_ptr<ConnectTool> target = connect;
        toggleToken_ = button->onClick.Subscribe([target] {
            if (auto tool = target.lock()) tool->ToggleBearing();
        });
    }
}

// Runs from Awake and again when a local player brings a new controller, so each step must bear
// repeating. The order matters: the rules come before the connect tool that uses them, the gravity
// tool before the panel that fetches it from the controller, and the inventory before the saves
// and views that are given its slots.
void DependencyInjector::SetupTools() {
    RegisterTool(ItemType::Bearing, MakeTool(ToolSlot::Bearing, ItemType::Bearing, nullptr));
    for (const ItemRegistrationRow& row : ItemRegistrationTable::Rows()) {
        // Drag and decoration tools come from the factories and get their row; placement tools are
        // built here from the row alone. A kind whose factory slot is empty stays without a tool,
        // and the loop goes on.
        switch (row.Tool) {
            case BuildToolKind::Drag: RegisterTool(row.Type, MakeTool(ToolSlot::Drag, row.Type, &row)); break;
            case BuildToolKind::Placement: RegisterPlacementTool(row); break;
            case BuildToolKind::Decoration:
                RegisterTool(row.Type, MakeTool(ToolSlot::Decoration, row.Type, &row));
                break;
        }
    }
    ConnectionRules = std::make_shared<::ConnectionRules>();
    ConnectionRules->LineTemplate = LineTemplate;
    // The hooks reach the rules through this instance, not through the injector. Until it is set,
    // their connect and disconnect calls find nothing and return.
    ConnectionRules::SetInstance(ConnectionRules.get());
    RegisterConnectTool();
    RegisterTool(ItemType::Hammer, MakeTool(ToolSlot::Hammer, ItemType::Hammer, nullptr));
    RegisterTool(ItemType::PotatoGunTool, MakeTool(ToolSlot::PotatoGun, ItemType::PotatoGunTool, nullptr));
    // One factory slot serves the whole palette: the factory learns which paint is meant from the
    // item type, and the colour of the pair is not passed on.
    for (const auto& [paint, color] : GameConstants::PaintPalette())
        RegisterTool(paint, MakeTool(ToolSlot::Paint, paint, nullptr));
    RegisterTool(ItemType::GravityTool, MakeTool(ToolSlot::Gravity, ItemType::GravityTool, nullptr));
    // This tool is also the mark of a finished controller: the local player listener in Start asks
    // for the Nothing tool to see whether the controller has been set up already. Dropping it
    // would make that listener compose the same controller twice.
    RegisterTool(ItemType::Nothing, std::make_shared<EmptyHandTool>());
    WireGravityPanel();

    if (::BuildController* controller = BuildController.get()) {
        controller->ItemsConnector = ConnectionRules;
        controller->PreviewLayerMask = PreviewLayerMask;
        // A point of view that the controller already has is kept; the injector's camera only
        // fills a gap.
        if (!controller->PointOfViewTransform) controller->PointOfViewTransform = Camera;
        WireControls(*controller);
    }
    // Both Inventory and QuickAccess are new objects after this call. The save callback holds the
    // slots weakly and the views hold them by pointer, so both must be connected again afterwards,
    // which the following steps do.
    BuildInventory();
    HandOverToSaves();
    // Activation can run the controller's own start-up at once, so it waits until tools, controls
    // and inventory are there. The bars are initialised after it, because the build bar may change
    // what the hand holds.
    if (::BuildController* controller = BuildController.get()) controller->gameObject()->SetActive(true);
    WireInventory();
}

// Gives the popup and both bars the same Inventory and QuickAccess objects, so a change made
// through one is a change for all. Any of the three views may be absent. The fields and callbacks
// are filled before any Init runs, since Init is the first moment a view may use them.
void DependencyInjector::WireInventory() {
    ::InventoryPopup* popup = InventoryPopup.get();
    ::QuickAccessInventoryPanel* popupBar = QuickAccessInventoryPanel.get();
    ::QuickAccessPanel* bar = QuickAccessPanel.get();
    if (popup) {
        popup->Inventory = Inventory;
        popup->QuickAccess = QuickAccess;
        popup->QuickAccessInventoryPanel = QuickAccessInventoryPanel;
        popup->InputManager = InputManager;
    }
    // The two bars are handled through their common base for the shared fields; only the build bar
    // also needs the controller and gets it after the loop.
    for (QuickAccessBar* view : {static_cast<QuickAccessBar*>(popupBar), static_cast<QuickAccessBar*>(bar)}) {
        if (!view) continue;
        view->Inventory = Inventory;
        view->QuickAccess = QuickAccess;
    }
    if (bar) bar->BuildController = BuildController;
    // The popup's bar hears of a change before the build bar, which may change the hand.
    Ref<::QuickAccessInventoryPanel> first = QuickAccessInventoryPanel;
    Ref<::QuickAccessPanel> second = QuickAccessPanel;
    // The callbacks keep references to the bars, not to the injector, and check them at each call,
    // so slots that outlive a bar merely skip it. Assigning replaces the earlier callback, so
    // there is a single route for changes.
    QuickAccess->ItemAdded = [first, second](int slot, int32_t entry) {
        if (::QuickAccessInventoryPanel* p = first.get()) p->OnItemAdded(slot, entry);
        if (::QuickAccessPanel* b = second.get()) b->OnItemAdded(slot, entry);
    };
    QuickAccess->ItemRemoved = [first, second](int slot) {
        if (::QuickAccessInventoryPanel* p = first.get()) p->OnItemRemoved(slot);
        if (::QuickAccessPanel* b = second.get()) b->OnItemRemoved(slot);
    };
    if (popup) popup->Init();
    InitQuickAccessBars();
}

// Called at setup and again after a restore has assigned the saved slots, so the Init of each bar
// has to stand being run more than once.
void DependencyInjector::InitQuickAccessBars() {
    if (::QuickAccessInventoryPanel* popupBar = QuickAccessInventoryPanel.get()) popupBar->Init();
    if (::QuickAccessPanel* bar = QuickAccessPanel.get()) bar->Init();
}

void DependencyInjector::WireControls(::BuildController& controller) {
    // On a second run the tokens of the earlier controller go first; otherwise one button would
    // hold a subscription for the old controller beside the new one.
    clickTokens_.clear();
    Ref<::BuildController> target(&controller);
    // Subscribes one controller method to one button. A control that is missing or has no Button
    // is passed over, so a scene may leave out any of them. The controller is looked up at the
    // click: with SetupTimerButton and SetupTimerClicked, a click calls that method on the
    // controller if it still exists, and does nothing otherwise.
    auto wire = [&](const Ref<GameObject>& control, void (::BuildController::*handler)()) {
        GameObject* go = control.get();
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        if (!button || !handler) return;
        clickTokens_.push_back(button->onClick.Subscribe([target, handler] {
            if (::BuildController* c = target.get()) (c->*handler)();
        }));
    };
    using C = ::BuildController;
    // The controller receives the button and popup themselves as well as the click, and it
    // receives them even when the wiring is skipped. Each device below follows the same pattern.
    controller.EngineSetupButton = SetupEngineButton;
    controller.EngineSetupPopup = EngineSetupPopup;
    wire(SetupEngineButton, &C::SetupEngineClicked);
    controller.JetEngineSetupButton = SetupJetEngineButton;
    controller.JetEngineSetupPopup = JetEngineSetupPopup;
    wire(SetupJetEngineButton, &C::SetupJetEngineClicked);
    controller.EnterVehicleButton = EnterVehicleButton;
    wire(EnterVehicleButton, &C::EnterVehicleClicked);
    controller.ToggleSwitcherButton = ToggleSwitcherButton;
    controller.ToggleSwitcherButtonText = ToggleSwitcherButtonText;
    wire(ToggleSwitcherButton, &C::ToggleSwitchClicked);
    controller.PushButtonButton = PushButtonButton;  // pressed and released by the controller itself
    controller.SensorSetupButton = SetupSensorButton;
    controller.SensorSetupPopup = SensorSetupPopup;
    wire(SetupSensorButton, &C::SetupSensorClicked);
    controller.ControllerSetupButton = SetupControllerButton;
    controller.ControllerSetupPopup = ControllerSetupPopup;
    wire(SetupControllerButton, &C::SetupControllerClicked);
    controller.TimerSetupButton = SetupTimerButton;
    controller.TimerSetupPopup = TimerSetupPopup;
    wire(SetupTimerButton, &C::SetupTimerClicked);
    controller.SignSetupButton = SetupSignButton;
    controller.SignSetupPopup = SignSetupPopup;
    controller.SpeechSetupButton = SetupSpeechButton;
    controller.SpeechSetupPopup = SpeechSetupPopup;
    wire(SetupSignButton, &C::SetupSignClicked);
    wire(SetupSpeechButton, &C::SetupSpeechClicked);
    controller.HoverEngineSetupButton = SetupHoverEngineButton;
    controller.HoverEngineSetupPopup = HoverEngineSetupPopup;
    wire(SetupHoverEngineButton, &C::SetupHoverEngineClicked);
    controller.SuspensionSetupButton = SetupSuspensionButton;
    controller.SuspensionSetupPopup = SuspensionSetupPopup;
    wire(SetupSuspensionButton, &C::SetupSuspensionClicked);
    controller.ShieldSetupButton = SetupShieldButton;
    controller.ShieldSetupPopup = ShieldSetupPopup;
    wire(SetupShieldButton, &C::SetupShieldClicked);
    controller.MortarSetupButton = SetupMortarButton;
    controller.MortarSetupPopup = MortarSetupPopup;
    wire(SetupMortarButton, &C::SetupMortarClicked);
    controller.ModButton = ModButton;
    controller.ModButtonDefaultIcon = ModButtonDefaultIcon;
    wire(ModButton, &C::ModButtonClicked);
    // The mod button reports press and release besides the click, which lets a hold be followed
    // from start to end. Both tokens join the list, so they are dropped together with the clicks
    // on the next run.
    if (Button* mod = ModButton ? ModButton->GetComponent<Button>() : nullptr) {
        clickTokens_.push_back(mod->onPointerDown.Subscribe([target] {
            if (::BuildController* c = target.get()) c->ModButtonDown();
        }));
        clickTokens_.push_back(mod->onPointerUp.Subscribe([target] {
            if (::BuildController* c = target.get()) c->ModButtonUp();
        }));
    }
    controller.MissingModButton = MissingModButton;
}

void DependencyInjector::BuildInventory() {
    Inventory = std::make_shared<InventoryItemList>();
    InventoryDefaults::AddBase(*Inventory);
    const OnlinePlayManager* session = OnlinePlayManager::Instance();
    // In a session the room's own setting decides and the tutorial flag is not asked. Offline,
    // mods are left out only when the tutorial has been requested. For example, a room with
    // AllowMods off gets no mod entries, whatever the flag says.
    const bool modsAllowed = session ? session->AllowMods : !TutorialManager::ActivateTutorial;
    if (modsAllowed && ModEntries()) ModEntries()(*Inventory);
    // The set is static, so it is cleared first or it would keep ids from an earlier scene. It is
    // filled from the list itself, not from the provider, so it holds what really got in; entries
    // without ItemData have no id to match and are skipped. With mods disallowed, the provider's
    // blocks count as unknown.
    KnownModUuids().clear();
    for (size_t i = 0; i < Inventory->size(); ++i)
        if ((*Inventory)[i].IsMod && !(*Inventory)[i].ItemData.empty()) KnownModUuids().insert((*Inventory)[i].ItemData);
    if (session)
        if (GameObject* ui = OnlinePlayUI.get()) ui->SetActive(true);
    InventoryDefaults::AddLate(*Inventory);
    // Tool mods apply in every scene, tutorial and online rooms included.
    ModsLoader::LoadTools(
        {ConnectionToolModel.get(), ConnectionToolModelParent.get(), Inventory->Find(ItemType::ConnectionTool)},
        {HammerModel.get(), HammerModelParent.get(), Inventory->Find(ItemType::Hammer)},
        {GravityToolModel.get(), GravityToolModelParent.get(), Inventory->Find(ItemType::GravityTool)});
    // The defaults stand until a restore replaces them through the SetQuickAccess hook, which
    // needs this object to exist.
    QuickAccess = std::make_shared<QuickAccessSlots>();
    QuickAccess->Slots = QuickAccessSlots::DefaultSlots();
}

void DependencyInjector::HandOverToSaves() {
    SaveManager& saves = SaveManager::Instance();
    saves.MapName = std::string(WorldIdName(WorldSceneLoader::CurrentWorld()));
    saves.PlayerTransform = PlayerTransform;
    saves.DynamicParent = DynamicParent;
    // The save manager is a singleton and may ask after this scene is gone, so it gets a weak
    // pointer and then an empty list. While the slots live, they are read at the call, so a save
    // holds the layout of that moment and not today's defaults.
    std::weak_ptr<QuickAccessSlots> slots = QuickAccess;
    saves.QuickAccessSlots = [slots] {
        std::vector<int32_t> out;
        if (auto s = slots.lock()) out.assign(s->Slots.begin(), s->Slots.end());
        return out;
    };
}

// Null for a type without a row, for a decoration and for a template that is not registered, so
// the caller must expect it. Decorations are refused here because they need an owning item;
// InstantiateDecoration makes those.
GameObject* DependencyInjector::InstantiateItem(ItemType type, Transform* parent) const {
    const ItemRegistrationRow* row = ItemRegistrationTable::Find(type);
    if (!row || row->Tool == BuildToolKind::Decoration) return nullptr;
    const std::string path = ItemRegistrationTable::TemplatePath(type);
    if (!Resources::IsRegistered(path)) return nullptr;
    return Instantiate(path, parent);
}

// Creates the decoration under the item's transform and links both ways: the item lists it and it
// points back to the item. A template without a Decoration component is still returned, but
// unlinked and without a GUID.
GameObject* DependencyInjector::InstantiateDecoration(ItemType type, MultiBlock& item) const {
    const auto path = ItemRegistrationTable::DecorationTemplatePath(type);
    if (!path) {
        Debug::LogError("decoration not found");
        return nullptr;
    }
    GameObject* made = Instantiate(*path, item.transform());
    if (!made) return nullptr;
    if (Decoration* decoration = made->GetComponent<Decoration>()) {
        item.Decorations.emplace_back(decoration);
        decoration->MultiBlock = &item;
        decoration->GUID = Guid::NewGuid();  // all three links from the start; a restore renews it
    }
    return made;
}

// The limit is tested per axis, so the world is a cube and not a sphere. A point at (79000, 79000,
// 79000) is inside although it lies about 136,800 units from the origin, while (80001, 0, 0) is
// outside. Exactly 80000 still counts as inside.
bool DependencyInjector::IsOutOfWorld(const Vector3& p) {
    return std::fabs(p.x) > 80000.0f || std::fabs(p.y) > 80000.0f || std::fabs(p.z) > 80000.0f;
}

// Bundles what a LevelRestorer needs from the scene. A restore runs over many frames, so each
// callback that uses the injector holds a Ref and turns into a no-op or a null answer once the
// injector is gone. SetupTools must have run before, because the inventory count and the rules are
// copied here.
LevelRestoreHooks DependencyInjector::MakeRestoreHooks() {
    LevelRestoreHooks hooks;
    Ref<DependencyInjector> self(this);
    hooks.InstantiateItem = [self](ItemType type, Transform* parent) -> GameObject* {
        return self ? self->InstantiateItem(type, parent) : nullptr;
    };
    hooks.InstantiateDecoration = [self](ItemType type, MultiBlock& item) -> GameObject* {
        return self ? self->InstantiateDecoration(type, item) : nullptr;
    };
    hooks.InstantiateBearing = [self](Transform* parent) -> GameObject* {
        return self ? Instantiate(self->BearingTemplatePath, parent) : nullptr;
    };
    hooks.PlacePlayer = [self](const Vector3& position, const Quaternion& rotation) {
        if (!self) return;
        if (Transform* player = self->PlayerTransform.get()) player->SetPositionAndRotation(position, rotation);
        // Only now: a controller running before would move the body from where it was built.
        self->EnablePlayer();
    };
    hooks.SetQuickAccess = [self](const std::vector<int32_t>& slots) {
        if (!self || !self->QuickAccess) return;
        self->QuickAccess->Assign(slots);
        self->InitQuickAccessBars();
    };
    // A snapshot, unlike the callbacks around it. The value -1 says that there is no inventory at
    // all, which 0 would not tell apart from an empty one.
    hooks.InventoryCount = Inventory ? static_cast<int32_t>(Inventory->size()) : -1;
    hooks.HideLoadingPanel = [self] {
        if (!self) return;
        if (GameObject* panel = self->LoadingPanel.get()) panel->SetActive(false);
    };
    hooks.ShowLoadingPanel = [self] {
        if (!self) return;
        if (GameObject* panel = self->LoadingPanel.get()) panel->SetActive(true);
    };
    hooks.Camera = [self]() -> Transform* { return self ? self->Camera.get() : nullptr; };
    hooks.Rules = ConnectionRules.get();
    hooks.SeatPlayer = &DependencyInjector::RestoreSeat;
    return hooks;
}

// Fills the hook variables that lower layers call without knowing the managers. None of the
// lambdas captures this object, so they stay valid after the scene ends, and a later injector
// overwrites them with the same behaviour. Managers are looked up at the call, so the hooks may be
// set before the managers exist.
void DependencyInjector::InstallHooks() {
    // Offline there is no session and the answer is false: a lone player does not count as the
    // online master.
    AdsManager::IsOnlineMaster = [] {
        const OnlinePlayManager* online = OnlinePlayManager::Instance();
        return online && online->IsMasterClient();
    };
    AdsManager::IsTutorial = [] { return TutorialHooks::Runs(); };
    AppPrefs::LoggingSwitched = [](bool enabled) { EventBus::DispatchEvent(enabled ? "LogEnabled" : "LogDisabled"); };
    // Maps a device kind to its component, looking on the given object itself and not in its
    // children. Null means that the object has no such device; Count is not a device and ends
    // there too. A new BuildDevice value needs a case here, or it is never found.
    BuildDeviceHooks::Find = [](GameObject& go, BuildDevice device) -> Component* {
        switch (device) {
            case BuildDevice::GasEngine: return go.GetComponent<GasEngine>();
            case BuildDevice::JetEngine: return go.GetComponent<JetEngine>();
            case BuildDevice::Controller: return go.GetComponent<Controller>();
            case BuildDevice::Timer: return go.GetComponent<Timer>();
            case BuildDevice::Mortar: return go.GetComponent<Mortar>();
            case BuildDevice::Switcher: return go.GetComponent<Switcher>();
            case BuildDevice::PushButton: return go.GetComponent<::PushButton>();
            case BuildDevice::ModBlock: return go.GetComponent<SimpleModBlock>();
            case BuildDevice::Sensor: return go.GetComponent<Sensor>();
            case BuildDevice::HoverEngine: return go.GetComponent<HoverEngine>();
            case BuildDevice::Suspension: return go.GetComponent<Suspension>();
            case BuildDevice::SuspensionSecondBase: return go.GetComponent<SuspensionSecondBase>();
            case BuildDevice::Shield: return go.GetComponent<Shield>();
            case BuildDevice::Sign: return go.GetComponent<Sign>();
            case BuildDevice::SpeechBlock: return go.GetComponent<SpeechBlock>();
            case BuildDevice::ShieldEffect: return go.GetComponent<ShieldEffect>();
            case BuildDevice::Count: break;
        }
        return nullptr;
    };
    // Answers for a Switcher alone; any other device reads as off. SetIsOn below is wider and
    // drives push buttons as well.
    BuildDeviceHooks::IsOn = [](const Component& device) {
        const auto* s = dynamic_cast<const Switcher*>(&device);
        return s && s->IsOn();
    };
    // Leads from the second base of a suspension to its first; null for any other device and for a
    // second base that is not linked.
    BuildDeviceHooks::FirstBase = [](Component& device) -> Component* {
        const auto* second = dynamic_cast<const SuspensionSecondBase*>(&device);
        return second ? second->FirstBase.get() : nullptr;
    };
    BuildDeviceHooks::SetIsOn = [](Component& device, bool on) {
        if (auto* s = dynamic_cast<Switcher*>(&device)) s->SetIsOn(on);
        else if (auto* b = dynamic_cast<::PushButton*>(&device)) b->SetIsOn(on);
    };
    BuildDeviceHooks::ShowShieldHit = [](Component& bubble, const Vector3& point, float strength) {
        if (auto* effect = dynamic_cast<ShieldEffect*>(&bubble)) effect->PlayHit(point, strength);
    };
    BuildDeviceHooks::IsModKnown = [](std::string_view uuid) { return KnownModUuids().contains(uuid); };

    JointData::SuspensionCase = &SuspensionJointCase;

    // Each service is looked up at the call, as the model did before: no instance, no call.
    TutorialHooks::IsTutorial = [] {
        const TutorialManager* tutorial = TutorialManager::Instance();
        return tutorial && tutorial->IsTutorial;
    };
    TutorialHooks::PutBlockToRoot = [](Root& root, const Point& cell) {
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->OnPutBlockToRoot(root, cell);
    };
    TutorialHooks::AddConnection = [](Connection* c) {
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->AddConnection(c);
    };
    TutorialHooks::AddEngine = [](GameObject* engine) {
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->AddEngine(engine);
    };
    SeatHooks::BindDriver = [](DriverSeat& seat) {
        if (::CarController* car = ::CarController::Instance()) car->Init(seat);
        if (::SeatController* seats = ::SeatController::Instance()) seats->InitVehicleUi(*seat.transform());
    };
    // A passenger does not drive, so no car controller is involved, unlike in BindDriver.
    SeatHooks::BindPassenger = [](PassengerSeat& seat) {
        ::SeatController* seats = ::SeatController::Instance();
        // Stored even when null, because SatSeatDestroyed asks this field and not the singleton:
        // without it that hook answers false and leaves no view.
        seat.CamerasManager = seats;
        if (seats) seats->InitVehicleUi(*seat.transform());
    };
    SeatHooks::SeatLocalModel = &::SeatController::SeatLocalModel;
    // False tells the caller that no car controller was bound to the seat, so there was nothing to
    // leave. The seat's own cameras manager is preferred and the shared instance is the fallback;
    // the car is exited even when neither is found.
    SeatHooks::DrivenSeatDestroyed = [](DriverSeat& seat) {
        ::CarController* car = seat.CarController.get();
        if (!car) return false;
        Debug::Log("car controller");
        if (::SeatController* seats = seat.CamerasManager ? seat.CamerasManager.get() : ::SeatController::Instance())
            seats->LeaveVehicleView(false);
        car->ExitCar();
        return true;
    };
    SeatHooks::SatSeatDestroyed = [](PassengerSeat& seat) {
        ::SeatController* seats = seat.CamerasManager.get();
        if (!seats) return false;
        seats->LeaveVehicleView(false);
        return true;
    };
    // Without a players manager the answer is nullopt, which is not the same as an actor number of
    // zero.
    SeatHooks::IsAnybodyInSeat = [](std::string_view guid) -> std::optional<int32_t> {
        const OnlinePlayPlayersManager* players = OnlinePlayPlayersManager::Instance.get();
        return players ? players->IsAnybodyInSeat(guid) : std::nullopt;
    };
    TutorialHooks::AddDriverSeat = [](DriverSeat& seat) {
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->AddDriverSeat(seat);
    };

    RootHooks::AddToMassService = [](Root& root) {
        if (RecalculateMassService* mass = RecalculateMassService::Instance()) mass->AddRoot(&root);
    };
    RootHooks::RemoveFromMassService = [](Root& root) {
        if (RecalculateMassService* mass = RecalculateMassService::Instance()) mass->RemoveRoot(&root);
    };
    RootHooks::RemoveFromRegistry = [](Root& root) {
        if (RootsManager* roots = RootsManager::Instance()) roots->RemoveRoot(root);
    };
    RootHooks::GroundRoot = [] { return SaveManager::Instance().GroundRoot.get(); };
    // An item without a suspension gets the info back with its defaults, so the caller tests the
    // joint before using it.
    RootHooks::SuspensionJoint = [](const MultiBlock& item) {
        RootHooks::SuspensionJointInfo info;
        if (const auto* suspension = item.GetComponentInChildren<Suspension>(true)) {
            info.joint = suspension->ConfigurableJoint.get();
            info.savedAnchor = suspension->SavedAnchor;
        }
        return info;
    };

    ModsHooks::Install();
    // Kept if a provider is already set. The provider is static, so it also survives into the next
    // scene, and it asks whether a session exists when the mods are loaded, not now.
    if (!ModEntries()) {
        SetModEntriesProvider([](InventoryItemList& inventory) {
            ModsLoader::LoadMods(inventory, OnlinePlayManager::Instance() != nullptr);
        });
    }

    OnlineHooks::LocalActorNumber = []() -> std::optional<int32_t> {
        const OnlinePlayManager* session = OnlinePlayManager::Instance();
        if (!session) return std::nullopt;
        return session->LocalActorNumber();
    };
    // Hands out a copy of the owner and the sync flag, so lower layers never hold a pointer into
    // the manager's own data. No manager and an unknown id give the same nullopt.
    OnlineHooks::GetGroup = [](int32_t id) -> std::optional<OnlineHooks::Group> {
        GroupsManager* groups = GroupsManager::Instance();
        const OnlineRootGroup* group = groups ? groups->GetGroup(id) : nullptr;
        if (!group) return std::nullopt;
        return OnlineHooks::Group{group->GetOwnerActor(), group->NotSynced};
    };
    // Without a groups manager this and the other group edits below do nothing, so building code
    // can make the same calls offline.
    OnlineHooks::SetGroup = [](int32_t onlineRootId, int32_t group) {
        if (GroupsManager* groups = GroupsManager::Instance()) groups->SetGroup(onlineRootId, group);
    };
    OnlineReplication::Register();
    OnlineHooks::SetOwner = [](int32_t group, int32_t actor) {
        if (GroupsManager* groups = GroupsManager::Instance()) groups->SetOwner(group, actor);
    };
    OnlineHooks::RemoveRootFromGroup = [](int32_t onlineRootId, int32_t group) {
        if (GroupsManager* groups = GroupsManager::Instance()) groups->RemoveRootFromGroup(onlineRootId, group);
    };
    OnlineHooks::MergeGroups = [](int32_t target, int32_t source) {
        if (GroupsManager* groups = GroupsManager::Instance()) groups->MergeGroups(target, source);
    };
    OnlineHooks::Divide = [](Rigidbody& body) {
        if (GroupsManager* groups = GroupsManager::Instance()) groups->Divide(body);
    };
    OnlineHooks::DetachCharacterModelFromDriverSeat = [](DriverSeat& seat) {
        if (OnlinePlayManager* session = OnlinePlayManager::Instance()) session->DetachCharacterModelFromDriverSeat(seat);
    };
    OnlineHooks::DetachCharacterModelFromPassengerSeat = [](PassengerSeat& seat) {
        if (OnlinePlayManager* session = OnlinePlayManager::Instance()) session->DetachCharacterModelFromPassengerSeat(seat);
    };
    // The number 2 picks the root-loaded material, 1 the chunk-loaded one, and any other value the
    // chunk-not-loaded one. Null without a roots manager, so a caller must be ready to have no
    // tint.
    OnlineHooks::SyncTintMaterial = [](int which) -> std::shared_ptr<Material> {
        const OnlinePlayRootsManager* roots = OnlinePlayRootsManager::Instance();
        if (!roots) return nullptr;
        if (which == 2) return roots->NotSyncedEffectMaterial_RootLoaded;
        if (which == 1) return roots->NotSyncedEffectMaterial_ChunkLoaded;
        return roots->NotSyncedEffectMaterial_ChunkNotLoaded;
    };

    RootHooks::Disconnect = [](Connection& from, Connection& to) {
        if (::ConnectionRules* rules = ::ConnectionRules::Instance()) rules->Disconnect(from, to);
    };
    RootHooks::HasLinkedDevice = [](const MultiBlock& item) {
        const GameObject& go = *item.gameObject();
        return go.GetComponentInChildren<GasEngine>(true) || go.GetComponentInChildren<JetEngine>(true) ||
               go.GetComponentInChildren<Switcher>(true) || go.GetComponentInChildren<::PushButton>(true) ||
               go.GetComponentInChildren<Sensor>(true);
    };
    // Finds the item that carries the other half of a suspension, from whichever half is asked.
    // With unlink it also clears the links on both halves it can reach, so neither goes on
    // pointing at the other. Null when the item has no suspension part or the partner cannot be
    // found.
    RootHooks::SuspensionPartner = [](MultiBlock& item, bool unlink) -> MultiBlock* {
        if (auto* suspension = item.GetComponentInChildren<Suspension>(true)) {
            MultiBlock* second = nullptr;
            if (const Transform* base = suspension->SecondBaseTransform.get())
                second = base->GetComponentInParent<MultiBlock>(true);
            // The GUID is the second way to the partner, for a link whose transform leads to no
            // item. It needs the registry; without one the partner stays unknown.
            if (!second && !suspension->SecondBaseGUID.empty())
                if (MultiblocksManager* registry = MultiblocksManager::Instance())
                    second = registry->GetMultiBlock(suspension->SecondBaseGUID);
            // Clearing comes after the search because the search reads these very fields. The
            // partner's back link can be cleared only if the partner was found; this side is
            // cleared in any case.
            if (unlink) {
                if (second)
                    if (auto* base = second->GetComponentInChildren<SuspensionSecondBase>(true)) base->FirstBase = nullptr;
                suspension->SecondBaseTransform = nullptr;
                suspension->SecondBaseGUID.clear();
            }
            return second;
        }
        if (auto* base = item.GetComponentInChildren<SuspensionSecondBase>(true)) {
            // From this side there is only the direct reference and no GUID to fall back on. The
            // owning item is fetched before the unlinking, so the caller still gets it as the
            // answer.
            Suspension* first = base->FirstBase.get();
            MultiBlock* firstItem = first ? first->GetComponentInParent<MultiBlock>(true) : nullptr;
            if (unlink) {
                base->FirstBase = nullptr;
                if (first) {
                    first->SecondBaseTransform = nullptr;
                    first->SecondBaseGUID.clear();
                }
            }
            return firstItem;
        }
        return nullptr;
    };
    BuildToolHooks::ClearSuspensionSend = [](MultiBlock& item) {
        if (auto* suspension = item.GetComponentInChildren<Suspension>(true)) suspension->Send = false;
    };
    // The caller knows only the tool interface, so the cast decides: a placement tool gives its
    // template path, and every other tool gives nullopt, which is distinct from an empty path.
    BuildToolHooks::PlacementTemplate = [](const IBuildTool& tool) -> std::optional<std::string> {
        if (const auto* placement = dynamic_cast<const BlockPlacementTool*>(&tool)) return placement->TemplatePath;
        return std::nullopt;
    };
    BuildToolHooks::AttachToBearing = &BlockPlacementTool::AttachToBearing;
    BuildToolHooks::InitModItem = [](MultiBlock& item, const std::string& uuid, const std::string& name,
                                     const std::string& info) {
        SimpleModBlock* mod = item.GetComponentInChildren<SimpleModBlock>(true);
        if (!mod) return;
        // The id has to be in place before Init, which prepares the block. Name and info are set
        // before OnPlace, so the script finds the block complete. A block without a script host
        // ends after the fields.
        mod->UUID = uuid;
        mod->Init();  // model, points and script; the script's onPlace follows, before the Root
        mod->ModName = name;
        mod->ModInfo = info;
        if (IModScriptHost* host = mod->ScriptHost()) host->OnPlace();
    };
    BuildToolHooks::ConnectByGuid = [](std::string_view a, std::string_view b) {
        if (::ConnectionRules* rules = ::ConnectionRules::Instance()) rules->ConnectByGuid(a, b);
    };
    BuildToolHooks::DisconnectByGuid = [](std::string_view a, std::string_view b) {
        if (::ConnectionRules* rules = ::ConnectionRules::Instance()) rules->DisconnectByGuid(a, b);
    };
    RootHooks::LeaveSeat = [] {
        if (::SeatController* seats = ::SeatController::Instance()) seats->EjectLocalPlayer();
    };

    GravityToolHooks::SaveBlueprint = [](const BlueprintSavedEventArgs& form, const GravityToolHooks::Lifted& bodies,
                                         Transform* view) {
        // The save runs as a coroutine of the event bus, so it does not depend on the gravity tool
        // or on this injector to keep going. Without a bus no save is started.
        EventBus* bus = EventBus::Instance();
        if (!bus) return;
        const Coroutine running = bus->StartCoroutine(SaveManager::Instance().SaveBlueprint(
            form.BlueprintName, form.Author, form.Description, bodies, Ref<Transform>(view)));
        // The progress overlay's cancel stops it; a save that ended already has nothing to stop.
        if (SaveProgressScreen* screen = SaveProgressScreen::Instance(); screen && running.isRunning())
            screen->SaveRoutine = running;
    };
    GravityToolHooks::IsMasterClient = [] {
        const OnlinePlayManager* session = OnlinePlayManager::Instance();
        return session && session->IsMasterClient();
    };
    // Ownership is taken by group id, so the whole group changes hands and not just the body that
    // was touched. A body without a Root or its online part, or a game without a session, is left
    // as it is.
    GravityToolHooks::TakeOwnership = [](Rigidbody& body) {
        const Root* root = body.GetComponent<Root>();
        const OnlinePlayRoot* online = root ? root->OnlinePlayRoot.get() : nullptr;
        OnlinePlayManager* session = OnlinePlayManager::Instance();
        if (online && session) session->TakeOwnership(online->GroupId);
    };
    // The request is cleared a frame into the tutorial: a running manager says whether it still runs.
    GravityToolHooks::TutorialActive = [] {
        const TutorialManager* tutorial = TutorialManager::Instance();
        return TutorialManager::ActivateTutorial || (tutorial && tutorial->IsTutorial);
    };
}

// The icon shows what the next press will do, not the present state: while crouched it offers
// standing up.
void DependencyInjector::UpdateCrouchIcon(bool crouched) {
    if (Image* image = CrouchButtonImage.get()) image->SetSprite(crouched ? StandUpIcon : CrouchIcon);
}

void DependencyInjector::WirePlayer() {
    // The input manager gets the controller only here, so WirePlayer belongs after the controller
    // reference is set.
    if (SmartInputManager* input = InputManager.get()) input->m_BuildController = BuildController;
    // The on-screen crouch button of the touch-controls layer the input manager put in the scene.
    if (!CrouchButtonImage)
        if (TouchControl* crouch = TouchControls::Find(::Actions{}.crouch))
            CrouchButtonImage = crouch->gameObject()->GetComponent<Image>();
    // The old subscription is dropped before a new one is made, so a second call would not leave
    // two listeners changing the icon.
    crouchedSub_.Reset();
    if (FirstPersonController* fpc = PlayerController.get()) {
        Ref<DependencyInjector> self(this);
        crouchedSub_ = fpc->AddCrouchedChangedListener([self](bool crouched) {
            if (DependencyInjector* d = self.get()) d->UpdateCrouchIcon(crouched);
        });
        // The listener reports changes only, so the icon is set once from the present state;
        // otherwise it could be wrong until the first crouch.
        UpdateCrouchIcon(fpc->isCrouched());
    }
}

// Called once the body stands where it belongs: from Start in a new game, and from the PlacePlayer
// hook after a restore has moved it.
void DependencyInjector::EnablePlayer() {
    if (FirstPersonController* fpc = PlayerController.get()) fpc->SetEnabled(true);
}

// The hooks go first because SetupTools already depends on them: the inventory it builds asks the
// mod provider that InstallHooks sets, and activating the controller may run code that calls a
// hook.
void DependencyInjector::Awake() {
    InstallHooks();
    SetupTools();
    WirePlayer();
    WireSeats();
}

// Needs the gravity tool to be registered, as it fetches it back from the controller. A tool of
// another class gives a null control. The GUI component is added only when missing, so a second
// run points the same panel at the new controller's tool.
void DependencyInjector::WireGravityPanel() {
    GameObject* panel = GravityToolGUI.get();
    const ::BuildController* controller = BuildController.get();
    if (!panel || !controller) return;
    auto* gui = panel->GetComponent<::GravityToolGUI>();
    if (!gui) gui = panel->AddComponent<::GravityToolGUI>();
    gui->GravityToolControl = dynamic_cast<::GravityTool*>(controller->GetTool(ItemType::GravityTool));
    gui->Camera = Camera;
}

// Links the seat controller with the character, the car camera, the car panel and the build
// controller, creating one under this object if the scene has none. The references go both ways,
// because the panel and the car controller must also find the cameras manager. Each part may be
// absent.
void DependencyInjector::WireSeats() {
    if (!SeatController) {
        GameObject* holder = GameObject::Create("SeatController", transform());
        SeatController = holder->AddComponent<::SeatController>();
    }
    ::SeatController* seats = SeatController.get();
    // The player controller's object is the first choice for the character; the plain player
    // transform stands in when there is no controller.
    if (FirstPersonController* fpc = PlayerController.get()) seats->Character = fpc->gameObject();
    else if (Transform* player = PlayerTransform.get()) seats->Character = player->gameObject();
    seats->CharacterUI = CharacterUI;
    seats->CarCamera = CarCamera;
    if (::CarUI* panel = CarPanel.get()) {
        seats->CarPanel = panel->gameObject();
        panel->CamerasManager = seats;
    }
    // The driver hooks and RestoreSeat look for the car controller through its instance, so it
    // must be registered here and not just linked.
    if (::CarController* car = CarController.get()) {
        seats->CarControllerObject = car->gameObject();
        car->CamerasManager = seats;
        ::CarController::SetInstance(car);
    }
    if (::BuildController* controller = BuildController.get()) {
        controller->CamerasManager = seats;
        controller->CarController = CarController;
    }
    Ref<::SeatController> held(seats);
    // Asked at the time of saving. Outside the Car view, as on foot, the default state is
    // returned, so no seat is written. In the car, the seat is named by the GUID of the item it
    // belongs to, which a restore can find again; a seat outside any item leaves that field at its
    // default.
    SaveManager::Instance().SeatController = [held] {
        DriverSeatState state;
        const ::SeatController* s = held.get();
        if (!s || s->Mode != ::SeatController::ViewMode::Car) return state;
        state.InDriverSeat = true;
        const Transform* seat = s->Seat.get();
        if (const MultiBlock* item = seat ? seat->GetComponentInParent<MultiBlock>(true) : nullptr)
            state.DriverSeatGUID = item->GUID.ToString();
        if (const ::CarUI* panel = ::CarUI::Instance()) state.CameraMode = static_cast<int32_t>(panel->CurrentCameraMode);
        return state;
    };
}

// Puts the local player back into a saved driver seat: the same binding as BindDriver, then the
// seated model and the busy mark. A seat already taken is left alone, so a restore cannot push out
// whoever holds it. Offline the actor number is not touched.
void DependencyInjector::RestoreSeat(DriverSeat& seat, int32_t cameraMode) {
    if (seat.IsBusy) return;
    if (::CarController* car = ::CarController::Instance()) car->Init(seat);
    if (::SeatController* seats = ::SeatController::Instance()) seats->InitVehicleUi(*seat.transform());
    ::SeatController::SeatLocalModel(*seat.transform(), &seat);
    seat.IsBusy = true;
    if (OnlineHooks::Online()) seat.ActorNumber = *OnlineHooks::LocalActorNumber();
    // Uses the handler of the camera button instead of setting the mode. The comparison with the
    // current mode is needed because a panel already in first person would be switched away by the
    // press.
    if (cameraMode == static_cast<int32_t>(::CarUI::CarCameraMode::FirstPerson))
        if (::CarUI* panel = ::CarUI::Instance(); panel && panel->CurrentCameraMode != ::CarUI::CarCameraMode::FirstPerson)
            panel->OnCameraClicked();
}

void DependencyInjector::Start() {
    SaveManager& saves = SaveManager::Instance();
    // When loading, the player is not enabled here; the restore does that through PlacePlayer once
    // the saved position is set.
    if (saves.LoadLevel) {
        if (GameObject* panel = LoadingPanel.get()) panel->SetActive(true);
        // Kept in a member because the routine goes on long after Start returns and works on this
        // restorer. The hooks are made now, when Awake has filled the inventory and rules they
        // copy.
        restorer_ = std::make_shared<LevelRestorer>(MakeRestoreHooks());
        StartCoroutine(restorer_->LoadLevelRoutine());
    } else {
        StartCoroutine(RegisterGroundRootNextFrame());
        EnablePlayer();  // a new game: the body stands where the scene put it
    }
    playerCreatedSub_ = EventBus::AddListener(
        "OnLocalPlayerCreated",
        [this](const EventArgs& e) {
            // An event with another payload type is ignored, and the scene keeps the references it
            // has.
            const auto* args = e.As<BuildControllerEventArgs>();
            if (!args) return;
            // The hand objects the event brings replace the scene's; one it leaves out stays.
            if (args->HammerTool) HammerTool = args->HammerTool;
            if (args->PaintTool) PaintModel = args->PaintTool;
            if (args->GravityTool) GravityTool = args->GravityTool;
            // The player this scene was composed with: its controller holds every tool already, and
            // a controller takes each kind once.
            const ::BuildController* wired = BuildController.get();
            if (args->BuildController == wired && wired && wired->GetTool(ItemType::Nothing)) return;
            // These three are replaced before SetupTools, which hands them to the tools it makes:
            // ConnectionTool, for one, becomes the hand tool's model. Calling it earlier would tie
            // the new tools to the old player.
            Camera = args->CameraTransform;
            BuildController = args->BuildController;
            ConnectionTool = args->ConnectTool;
            SetupTools();
        },
        this);
    loadBlueprintSub_ = EventBus::AddListener(
        "LoadBlueprint",
        [this](const EventArgs& e) {
            if (const auto* args = e.As<LoadBlueprintArgs>()) HandleLoadBlueprint(*args);
        },
        this);
}

void DependencyInjector::HandleLoadBlueprint(const LoadBlueprintArgs& args) {
    // A restorer per placement, kept by the routine itself: placements may overlap.
    auto restorer = std::make_shared<LevelRestorer>(MakeRestoreHooks());
    // The blueprint is copied into the routine's parameter, so the placement does not rely on the
    // event arguments, which need not outlast the dispatch.
    StartCoroutine(PlaceBlueprint(std::move(restorer), args.Blueprint, args.ShowLoadingPanel, args.StopAfterSpawn));
}

void DependencyInjector::OnDestroy() {
    // The two event bus listeners capture this object directly, so they must be gone before it is;
    // an event sent afterwards would call into a destroyed injector.
    playerCreatedSub_.Reset();
    loadBlueprintSub_.Reset();
    crouchedSub_.Reset();
    // Cleared only if the shared instance is still this injector's. When the next scene has
    // already put its own rules there, they must stay, or its hooks would find none.
    if (ConnectionRules::Instance() == ConnectionRules.get()) ConnectionRules::SetInstance(nullptr);
}
