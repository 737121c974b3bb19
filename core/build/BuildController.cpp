/*
 * Turns the local player's input and gaze into building actions. Update polls the on-screen
 * buttons and only sets place or delete flags or changes the tool; FixedUpdate consumes at most
 * one of those flags per physics step, then casts a ray from the eye and chooses which button to
 * show for the device it hits. The button handlers cast that ray again when pressed, so they act
 * on what is in view at that moment. Apart from mod blocks, device handlers pass through
 * AllowedWhileLoading before acting. Tools share one rule: the old one gets Exit before the new
 * one gets Enter.
 */
#include "core/build/BuildController.h"

#include "app/services/Localization.h"
#include "core/EventBus.h"
#include "core/IModBlockInfo.h"
#include "core/MultiBlock.h"
#include "core/MultiblocksManager.h"
#include "core/OnlineHooks.h"
#include "core/Root.h"
#include "core/TutorialHooks.h"
#include "core/build/BuildDeviceHooks.h"
#include "core/build/IBuildTool.h"
#include "core/components/DriverSeat.h"
#include "core/components/OnlinePlayRoot.h"
#include "core/components/PassengerSeat.h"
#include "core/components/SeatHooks.h"
#include "core/events/CannonShotEventArgs.h"
#include "core/events/DriverSeatEventArgs.h"
#include "core/events/EngineEventArgs.h"
#include "core/events/ItemTypeArgs.h"
#include "core/events/RaycastEventArgs.h"
#include "core/events/SeatEventArgs.h"
#include "core/events/StringEventArgs.h"
#include "core/events/ToolChangedArgs.h"
#include "core/events/ValueSetEventArgs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControls.h"

namespace {

bool TutorialRuns() {
    return TutorialHooks::Runs();
}

// Sends the text exactly as given, with no translation here. The view is copied into the event, so
// the caller's text need not be null-terminated.
void Refuse(std::string_view message) {
    StringEventArgs args;
    args.Text = std::string(message);
    EventBus::DispatchEvent("NewErrorMessage", args);
}

// The item a device belongs to: the nearest item at or above the device's object.
MultiBlock* ItemOf(const Component* device) {
    return device ? device->GetComponentInParent<MultiBlock>(true) : nullptr;
}

}  // namespace

// A null tool is turned away without a log, so a null from GetTool means that no tool is
// registered for the kind.
bool BuildController::SetupTool(ItemType type, std::shared_ptr<IBuildTool> tool) {
    if (!tool) return false;
    // emplace does not replace an existing entry, so the first tool of a kind stays registered and
    // may safely be the current one while a second is refused.
    if (!ToolsControls.emplace(type, std::move(tool)).second) {
        Debug::LogError("BuildController: a tool for " + std::string(ItemTypeName(type)) + " is already registered");
        return false;
    }
    return true;
}

// The map keeps ownership; the raw pointer is valid only as long as the tool's entry stays in
// ToolsControls.
IBuildTool* BuildController::GetTool(ItemType type) const {
    const auto it = ToolsControls.find(type);
    return it == ToolsControls.end() ? nullptr : it->second.get();
}

void BuildController::Change() { Step(1); }
// Stepping back is done by adding one less than the number of kinds, which keeps the sum
// non-negative for the modulo. With 10 kinds, going back from 0 gives (0 + 9) % 10 = 9, and from 3
// gives 12 % 10 = 2.
void BuildController::ChangeReverse() { Step(kItemTypeCount - 1); }

// Without this early exit an empty registry would let the walk go full circle and reselect a kind
// that has no tool.
void BuildController::Step(int direction) {
    if (ToolsControls.empty()) return;
    int next = ToInt(selectedTool_);
    // At most one full turn: there is a tool somewhere, so the walk ends on a kind that has one.
    for (int i = 0; i < kItemTypeCount; ++i) {
        // The step comes before the test, so the current kind is tried last. If it is the only one
        // with a tool, the loop returns to it after a full turn and Change runs Exit and Enter on
        // the same tool.
        next = (next + direction) % kItemTypeCount;
        if (GetTool(static_cast<ItemType>(next))) break;
    }
    Change(static_cast<ItemType>(next), true);
}

// The kind is selected even if it has no tool; CurrentTool is then null and the tool calls are
// skipped until another kind is chosen.
void BuildController::Change(ItemType type, bool announce) {
    // Exit must run before selectedTool_ is overwritten, because CurrentTool looks the tool up
    // through that field and would otherwise return the new one.
    if (IBuildTool* current = CurrentTool()) current->Exit();
    selectedTool_ = type;
    if (IBuildTool* now = CurrentTool()) now->Enter(ItemData);
    if (announce) Announce();
}

// Sends two events for one selection: the first carries the tool object, the second only the kind.
// Tool is null when the selected kind has none registered, so listeners must accept that.
void BuildController::Announce() {
    ToolChangedArgs changed;
    changed.Tool = CurrentTool();
    changed.ItemType = selectedTool_;
    EventBus::DispatchEvent("OnControlSelected", changed);
    ItemTypeArgs kind;
    kind.ItemType = selectedTool_;
    EventBus::DispatchEvent("LocalPlayerToolChanged", kind);
}

bool BuildController::AllowedWhileLoading(const MultiBlock* item, std::string_view message) {
    if (!OnlineHooks::Online() || !item) return true;
    // Stays empty if the item has no root, the root has no online part, or the group hook is not
    // set. Each of these counts as not loaded, so the action is refused just as for a group still
    // loading.
    std::optional<OnlineHooks::Group> group;
    if (const Root* root = item->Root.get())
        if (const OnlinePlayRoot* online = root->OnlinePlayRoot.get())
            if (OnlineHooks::GetGroup) group = OnlineHooks::GetGroup(online->GroupId);
    if (group && !group->Loading) return true;
    Refuse(message);
    return false;
}

// Returns false without touching the hit when there is no eye transform, so callers may use the
// hit only after a true result.
bool BuildController::CastLookAt(RaycastHit& hit) const {
    const Transform* eye = PointOfViewTransform.get();
    if (!eye) return false;
    return Physics::Raycast(eye->position(), eye->forward(), hit, kRayLength, PreviewLayerMask);
}

// A component on the collider's own object wins; the item behind a proxy is searched only if the
// collider has none. The item's children are not searched by this function itself.
template <class T>
T* BuildController::FindOnColliderOrItem(const RaycastHit& hit) const {
    GameObject* go = hit.gameObject();
    if (!go) return nullptr;
    if (T* own = go->GetComponent<T>()) return own;
    if (const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>())
        if (MultiBlock* item = proxy->MultiBlock.get()) return item->GetComponent<T>();
    return nullptr;
}

// Looks at the struck object alone and does not follow a proxy to its item, unlike
// FindOnColliderOrItem.
Component* BuildController::FindOnCollider(const RaycastHit& hit, BuildDevice device) const {
    return BuildDeviceHooks::FindOn(hit.gameObject(), device);
}

// Same order as the template version, but the device is named by an enum value and looked up
// through BuildDeviceHooks, so this class needs no concrete device type.
Component* BuildController::FindOnColliderOrItem(const RaycastHit& hit, BuildDevice device) const {
    GameObject* go = hit.gameObject();
    if (!go) return nullptr;
    if (Component* own = BuildDeviceHooks::FindOn(go, device)) return own;
    if (const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>())
        if (MultiBlock* item = proxy->MultiBlock.get()) return BuildDeviceHooks::FindOn(item->gameObject(), device);
    return nullptr;
}

// Common last step of the setup handlers. A null device means nothing suitable was in view and
// ends quietly, so callers can pass a search result unchecked. The loading check precedes the
// popup, so a refused item shows only the error message.
template <class T>
void BuildController::OpenSetup(T* device, const SetupPopup& popup, std::string_view message) {
    if (!device) return;
    if (!AllowedWhileLoading(ItemOf(device), message)) return;
    // An unset std::function throws when called, so a popup that was never assigned is skipped.
    if (popup) popup(*device);
}

void BuildController::SetupEngineClicked() {
    RaycastHit hit;
    if (CastLookAt(hit))
        OpenSetup(FindOnCollider(hit, BuildDevice::GasEngine), EngineSetupPopup, "Can't setup while loading");
}

void BuildController::SetupJetEngineClicked() {
    RaycastHit hit;
    if (CastLookAt(hit))
        OpenSetup(FindOnColliderOrItem(hit, BuildDevice::JetEngine), JetEngineSetupPopup, "Can't setup while loading");
}

void BuildController::SetupControllerClicked() {
    RaycastHit hit;
    if (CastLookAt(hit))
        OpenSetup(FindOnCollider(hit, BuildDevice::Controller), ControllerSetupPopup, "Can't setup until loaded");
}

void BuildController::SetupTimerClicked() {
    RaycastHit hit;
    if (CastLookAt(hit))
        OpenSetup(FindOnCollider(hit, BuildDevice::Timer), TimerSetupPopup, "Can't setup until object is loaded");
}

// The mortar is looked for only on the item behind a proxy; a collider without a proxy leads to a
// null device, which OpenSetup ignores.
void BuildController::SetupMortarClicked() {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    GameObject* go = hit.gameObject();
    const MultiBlockProxy* proxy = go ? go->GetComponent<MultiBlockProxy>() : nullptr;
    MultiBlock* item = proxy ? proxy->MultiBlock.get() : nullptr;
    Component* mortar = item ? BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::Mortar) : nullptr;
    OpenSetup(mortar, MortarSetupPopup, "Can't setup while loading");
}

void BuildController::SetupSensorClicked() {
    RaycastHit hit;
    if (CastLookAt(hit)) OpenSetup(FindOnCollider(hit, BuildDevice::Sensor), SensorSetupPopup, "Can't setup until loaded");
}

void BuildController::SetupHoverEngineClicked() {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    // The proxy's item first, then the collider itself.
    Component* hover = nullptr;
    if (GameObject* go = hit.gameObject()) {
        if (const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>())
            if (MultiBlock* item = proxy->MultiBlock.get()) hover = BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::HoverEngine);
        if (!hover) hover = BuildDeviceHooks::FindOn(go, BuildDevice::HoverEngine);
    }
    OpenSetup(hover, HoverEngineSetupPopup, "Can't setup until loaded");
}

// A suspension has two bases and its settings are opened through the first. If the item looked at
// holds the second base, the FirstBase hook leads to its partner; without that hook or a partner
// the device stays null and no popup opens.
void BuildController::SetupSuspensionClicked() {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    GameObject* go = hit.gameObject();
    const MultiBlockProxy* proxy = go ? go->GetComponent<MultiBlockProxy>() : nullptr;
    MultiBlock* item = proxy ? proxy->MultiBlock.get() : nullptr;
    if (!item) return;
    Component* suspension = BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::Suspension);
    if (!suspension)
        if (Component* second = BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::SuspensionSecondBase);
            second && BuildDeviceHooks::FirstBase)
            suspension = BuildDeviceHooks::FirstBase(*second);
    // The loading check applies to the item that owns the first base, which can differ from the
    // item the ray hit.
    OpenSetup(suspension, SuspensionSetupPopup, "Can't setup until loaded");
}

// The shield, sign and speech block are found through the item of the collider looked at.
void BuildController::SetupShieldClicked() {
    OpenSetupOfItem(BuildDevice::Shield, ShieldSetupPopup, "Can't setup while loading");
}
void BuildController::SetupSignClicked() {
    OpenSetupOfItem(BuildDevice::Sign, SignSetupPopup, "Can't setup until object is loaded");
}
void BuildController::SetupSpeechClicked() {
    OpenSetupOfItem(BuildDevice::SpeechBlock, SpeechSetupPopup, "Can't setup until object is loaded");
}

// Finds the item either through the collider's proxy or, when it has no proxy, on the collider's
// own object. The device is then searched on the item, so hitting a different part of it still
// works.
void BuildController::OpenSetupOfItem(BuildDevice device, const SetupPopup& popup, std::string_view message) {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    GameObject* go = hit.gameObject();
    const MultiBlockProxy* proxy = go ? go->GetComponent<MultiBlockProxy>() : nullptr;
    // The proxy decides alone when present: if its item is gone, the result is null and the
    // collider's own object is not tried.
    MultiBlock* item = proxy ? proxy->MultiBlock.get() : (go ? go->GetComponent<MultiBlock>() : nullptr);
    OpenSetup(item ? BuildDeviceHooks::FindOn(item->gameObject(), device) : nullptr, popup, message);
}

void BuildController::EnterVehicleClicked() {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    // A driver seat takes precedence over a passenger seat. ItemOf accepts null, so the single
    // item test below also covers the case of no seat in view.
    Component* seat = FindOnColliderOrItem<DriverSeat>(hit);
    if (!seat) seat = FindOnColliderOrItem<PassengerSeat>(hit);
    MultiBlock* item = ItemOf(seat);
    if (!item || !AllowedWhileLoading(item, "Can't enter while loading")) return;
    // Passes the identity rather than the seat, so the item must be known to MultiblocksManager.
    // Whether the seat is taken is checked there, not here.
    PutLocalPlayerToSeat(item->GUID.ToString());
}

void BuildController::ToggleSwitchClicked() {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    Component* switcher = FindOnColliderOrItem(hit, BuildDevice::Switcher);
    if (!switcher) return;
    MultiBlock* item = ItemOf(switcher);
    // A switch that belongs to no item passes this check, which is why the GUID is filled in only
    // when there is an item.
    if (!AllowedWhileLoading(item, "Wait until the object is loaded")) return;
    BuildDeviceHooks::SetIsOn(*switcher, !BuildDeviceHooks::IsOn(*switcher));
    ValueSetEventArgs args;
    // The state is read back after setting it, so the event reports what the device now holds
    // rather than what was requested.
    args.IsOn = BuildDeviceHooks::IsOn(*switcher);
    if (item) args.MultiblockGuid = item->GUID;
    EventBus::DispatchEvent("SwitchValueSet", args);
}

void BuildController::ModButtonDown() { PressModButton(BuildDeviceHooks::ModButtonAction::Down); }
void BuildController::ModButtonUp() { PressModButton(BuildDeviceHooks::ModButtonAction::Up); }
void BuildController::ModButtonClicked() { PressModButton(BuildDeviceHooks::ModButtonAction::Click); }

// The mod block looked at gets the press; no loading check, as its script decides.
void BuildController::PressModButton(BuildDeviceHooks::ModButtonAction action) {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    Component* mod = FindOnColliderOrItem(hit, BuildDevice::ModBlock);
    // Down, Up and Click each cast their own ray, so Up goes to the mod block in view at release,
    // which may not be the one that got Down.
    if (mod && BuildDeviceHooks::PressModButton) BuildDeviceHooks::PressModButton(*mod, action);
}

void BuildController::PushButtonDown() {
    RaycastHit hit;
    if (!CastLookAt(hit)) return;
    Component* button = FindOnColliderOrItem(hit, BuildDevice::PushButton);
    if (!button) return;
    // Remembered so that PushButtonUp can reach this same button even if the player has looked
    // away before letting go.
    pressedButton_ = button;
    MultiBlock* item = ItemOf(button);
    if (!AllowedWhileLoading(item, "Wait until the object is loaded")) return;
    BuildDeviceHooks::SetIsOn(*button, true);
    ValueSetEventArgs args;
    args.IsOn = true;
    if (item) args.MultiblockGuid = item->GUID;
    EventBus::DispatchEvent("ButtonValueSet", args);
}

// Works from the remembered button and casts no ray. The reference reads as null once the button
// is destroyed, and the release then does nothing.
void BuildController::PushButtonUp() {
    Component* button = pressedButton_.get();
    if (!button) return;
    MultiBlock* item = ItemOf(button);
    if (!AllowedWhileLoading(item, "Wait until the object is loaded")) return;
    BuildDeviceHooks::SetIsOn(*button, false);
    ValueSetEventArgs args;
    args.IsOn = false;
    if (item) args.MultiblockGuid = item->GUID;
    EventBus::DispatchEvent("ButtonValueSet", args);
}

// Only items whose own kind is DriverSeat or PassengerSeat can be entered. An unknown GUID is
// logged, while a missing or busy seat and other kinds return quietly before anything has changed.
void BuildController::PutLocalPlayerToSeat(std::string_view guidText) {
    MultiblocksManager* registry = MultiblocksManager::Instance();
    MultiBlock* item = registry ? registry->GetMultiBlock(guidText) : nullptr;
    if (!item) {
        Debug::Log("PutLocalPlayerToSeat: seat not found");
        return;
    }
    DriverSeat* driver = nullptr;
    PassengerSeat* passenger = nullptr;
    Component* seat = nullptr;
    if (item->ItemType == ItemType::DriverSeat) {
        driver = item->GetComponentInChildren<DriverSeat>(true);
        if (!driver || driver->IsBusy) return;
        seat = driver;
        // Binding comes before the EnterSeat event, so listeners run when the seat is already
        // bound.
        if (SeatHooks::BindDriver) SeatHooks::BindDriver(*driver);
    } else if (item->ItemType == ItemType::PassengerSeat) {
        passenger = item->GetComponentInChildren<PassengerSeat>(true);
        if (!passenger || passenger->IsBusy) return;
        seat = passenger;
        if (SeatHooks::BindPassenger) SeatHooks::BindPassenger(*passenger);
    } else {
        return;
    }
    // Listeners of EnterSeat may destroy the seat, and the raw driver and passenger pointers would
    // not show it. This reference does, so it is tested before they are used again.
    const Ref<Component> held(seat);
    SeatEventArgs args;
    args.SeatGuid = item->GUID;
    EventBus::DispatchEvent("EnterSeat", args);
    if (!held) return;  // a listener took the seat away
    // driver is null for a passenger seat, which lets the hook tell the two cases apart.
    if (SeatHooks::SeatLocalModel) SeatHooks::SeatLocalModel(*seat->transform(), driver);
    // Offline there is no actor number, and the seat's ActorNumber is then left as it was; only
    // IsBusy is set.
    const std::optional<int32_t> actor = OnlineHooks::Online() ? OnlineHooks::LocalActorNumber() : std::nullopt;
    if (driver) {
        driver->IsBusy = true;
        if (actor) driver->ActorNumber = *actor;
    } else {
        passenger->IsBusy = true;
        if (actor) passenger->ActorNumber = *actor;
    }
}

// SetActive is called only on a real change, since this runs for each button on every physics
// step. A missing button is ignored.
void BuildController::SetButton(const Ref<GameObject>& button, bool on) {
    if (GameObject* go = button.get(); go && go->activeSelf() != on) go->SetActive(on);
}

// If the translation is missing, the caption keeps its previous text instead of being cleared.
void BuildController::UpdateSwitchCaption(bool isOn) {
    Text* caption = ToggleSwitcherButtonText.get();
    if (!caption) return;
    const auto text = Localization::Translate(isOn ? "Game.Switch.On" : "Game.Switch.Off");
    if (text) caption->SetText(std::string(isOn ? "<color=green>" : "<color=yellow>") + *text + "</color>");
}

// Works in two stages: first it decides on one wanted button from what the ray hit, then it
// applies that choice to all the buttons. A miss leaves the choice at None, which hides them all.
// The order of the tests is the priority when an object carries several devices.
void BuildController::UpdateLookAtButtons() {
    enum class Wanted { None, Engine, Enter, JetEngine, Switch, PushButton, Sensor, Controller, Timer, HoverEngine,
                        Suspension, Mortar, Shield, Sign, Speech };
    Wanted wanted = Wanted::None;
    bool modFlag = false;
    Component* modBlock = nullptr;
    Component* engine = nullptr;
    DriverSeat* seenDriverSeat = nullptr;
    // Taken from the switch found by the search, as the caption is written only after the choice
    // is complete.
    bool switchOn = false;

    RaycastHit hit;
    if (CastLookAt(hit) && hit.gameObject()) {
        GameObject* go = hit.gameObject();
        auto seatFree = [](auto* seat) { return seat && !seat->IsBusy; };
        // Only the collider's own object is tested for a gas engine; the item search further down
        // has no such test, which matches SetupEngineClicked.
        engine = BuildDeviceHooks::FindOn(go, BuildDevice::GasEngine);
        seenDriverSeat = go->GetComponent<DriverSeat>();
        if (engine) {
            wanted = Wanted::Engine;
        } else if (DriverSeat* d = go->GetComponent<DriverSeat>()) {
            // A busy seat still ends this chain, so the later devices are not tried and the enter
            // button stays hidden.
            if (seatFree(d)) wanted = Wanted::Enter;
        } else if (PassengerSeat* p = go->GetComponent<PassengerSeat>()) {
            if (seatFree(p)) wanted = Wanted::Enter;
        } else if (BuildDeviceHooks::FindOn(go, BuildDevice::JetEngine)) {
            wanted = Wanted::JetEngine;
        } else if (Component* s = BuildDeviceHooks::FindOn(go, BuildDevice::Switcher)) {
            wanted = Wanted::Switch;
            switchOn = BuildDeviceHooks::IsOn(*s);
        } else if (BuildDeviceHooks::FindOn(go, BuildDevice::PushButton)) {
            wanted = Wanted::PushButton;
        } else if (BuildDeviceHooks::FindOn(go, BuildDevice::Sensor)) {
            wanted = Wanted::Sensor;
        } else if (BuildDeviceHooks::FindOn(go, BuildDevice::Controller)) {
            wanted = Wanted::Controller;
        } else if (BuildDeviceHooks::FindOn(go, BuildDevice::Timer)) {
            wanted = Wanted::Timer;
        } else if (BuildDeviceHooks::FindOn(go, BuildDevice::HoverEngine)) {
            wanted = Wanted::HoverEngine;
        } else if (const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>()) {
            // Reached only if the collider itself carries none of the devices above. With a proxy
            // whose item is gone, the chain ends with nothing chosen.
            if (MultiBlock* item = proxy->MultiBlock.get()) {
                if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::JetEngine)) {
                    wanted = Wanted::JetEngine;
                } else if (DriverSeat* d = item->GetComponent<DriverSeat>()) {
                    if (seatFree(d)) wanted = Wanted::Enter;
                } else if (PassengerSeat* p = item->GetComponent<PassengerSeat>()) {
                    if (seatFree(p)) wanted = Wanted::Enter;
                } else if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::HoverEngine)) {
                    wanted = Wanted::HoverEngine;
                } else if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::Suspension) ||
                           BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::SuspensionSecondBase)) {
                    wanted = Wanted::Suspension;
                } else if (Component* mod = BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::ModBlock)) {
                    // A mod block leaves wanted at None and sets this flag instead, because its
                    // button depends on the script state and mod lookup done further down.
                    modFlag = true;
                    modBlock = mod;
                } else if (Component* s = BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::Switcher)) {
                    wanted = Wanted::Switch;
                    switchOn = BuildDeviceHooks::IsOn(*s);
                } else if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::PushButton)) {
                    wanted = Wanted::PushButton;
                } else if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::Mortar)) {
                    wanted = Wanted::Mortar;
                }
            }
        } else if (Component* mod = BuildDeviceHooks::FindOn(go, BuildDevice::ModBlock)) {
            modFlag = true;
            modBlock = mod;
        }
        // Shield, sign and speech block: through the item of the collider, whichever part was hit.
        const MultiBlockProxy* proxy = go->GetComponent<MultiBlockProxy>();
        MultiBlock* item = proxy ? proxy->MultiBlock.get() : go->GetComponent<MultiBlock>();
        // Lowest priority: tried only when nothing else was chosen. The flag test keeps a mod
        // block from also offering one of these three buttons.
        if (wanted == Wanted::None && !modFlag && item) {
            if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::Shield)) wanted = Wanted::Shield;
            else if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::Sign)) wanted = Wanted::Sign;
            else if (BuildDeviceHooks::FindOn(item->gameObject(), BuildDevice::SpeechBlock)) wanted = Wanted::Speech;
        }
    }
    // Every button is set on each pass, which is how the one shown for the previous target gets
    // hidden. At most one comparison is true, so two of these buttons are never on together.
    SetButton(EngineSetupButton, wanted == Wanted::Engine);
    SetButton(EnterVehicleButton, wanted == Wanted::Enter);
    SetButton(JetEngineSetupButton, wanted == Wanted::JetEngine);
    SetButton(ToggleSwitcherButton, wanted == Wanted::Switch);
    SetButton(PushButtonButton, wanted == Wanted::PushButton);
    SetButton(SensorSetupButton, wanted == Wanted::Sensor);
    SetButton(ControllerSetupButton, wanted == Wanted::Controller);
    SetButton(TimerSetupButton, wanted == Wanted::Timer);
    SetButton(HoverEngineSetupButton, wanted == Wanted::HoverEngine);
    SetButton(SuspensionSetupButton, wanted == Wanted::Suspension);
    SetButton(MortarSetupButton, wanted == Wanted::Mortar);
    SetButton(ShieldSetupButton, wanted == Wanted::Shield);
    SetButton(SignSetupButton, wanted == Wanted::Sign);
    SetButton(SpeechSetupButton, wanted == Wanted::Speech);
    if (wanted == Wanted::Switch) UpdateSwitchCaption(switchOn);
    // Mod buttons: a mod block whose mod is not installed shows the missing-mod notice with its name
    // (or its description when it has one); the script holder's own button comes with the script host.
    const auto* modInfo = dynamic_cast<const IModBlockInfo*>(modBlock);
    // Empty when no mod block is in view, the hook is not set, or the hook reports no button for
    // this block.
    const std::optional<BuildDeviceHooks::ModButtonState> scripted =
        modFlag && modBlock && BuildDeviceHooks::ModButton ? BuildDeviceHooks::ModButton(*modBlock) : std::nullopt;
    // The notice needs a block that provides mod info, no scripted button and a mod that is not
    // known. With no IsModKnown hook, the mod counts as not known.
    const bool missing = modFlag && modInfo && !scripted &&
                         !(BuildDeviceHooks::IsModKnown && BuildDeviceHooks::IsModKnown(modInfo->ModUuid()));
    // A scripted button that exists but is disabled hides this control and also rules out the
    // missing-mod notice.
    SetButton(ModButton, scripted && scripted->Enabled);
    if (scripted && scripted->Enabled)
        if (GameObject* button = ModButton.get()) {
            if (Text* caption = button->GetComponentInChildren<Text>(true)) caption->SetText(scripted->Text);
            // The default icon is put back when the script supplies none; otherwise the icon of
            // the previously viewed mod block would remain.
            if (Image* icon = button->GetComponentInChildren<Image>(true))
                icon->SetSprite(scripted->Icon ? scripted->Icon : ModButtonDefaultIcon);
        }
    SetButton(MissingModButton, missing);
    if (missing)
        if (GameObject* notice = MissingModButton.get())
            if (Text* caption = notice->GetComponentInChildren<Text>(true)) {
                const std::string info = modInfo->ModBlockInfo();
                caption->SetText(info.empty() ? modInfo->ModBlockName() : info);
            }

    // Both events go out on every physics step while the tutorial runs, also when nothing is in
    // view, so listeners learn when the player looks away.
    if (TutorialRuns()) {
        EngineEventArgs looking;
        looking.IsLooking = wanted == Wanted::Engine;
        looking.Engine = engine;
        EventBus::DispatchEvent("LookingAtEngine", looking);
        DriverSeatEventArgs seat;
        // IsShown can be true while DriverSeat is null: a free passenger seat, or a seat found
        // through a proxy's item, also offers the enter button.
        seat.IsShown = wanted == Wanted::Enter;
        seat.DriverSeat = seenDriverSeat;
        EventBus::DispatchEvent("LookingAtDriverSeat", seat);
    }
}

void BuildController::Start() {
    // The delay lets listeners that subscribe within 0.2 seconds of the start still hear which
    // tool is selected.
    Invoke([this] { Announce(); }, 0.2f);
    cannonSub_ = EventBus::AddListener(
        "OnCannonShoot",
        [this](const EventArgs& e) {
            // A cannon shot uses the same deletion path as the player's delete action, but starts
            // at the muzzle and brings its own range and force. Events of another argument type
            // are ignored.
            if (const auto* shot = e.As<CannonShotEventArgs>()) DeleteFixedCommon(shot->Muzzle, shot->RayLength, shot->RecoilForce);
        },
        this);
}

void BuildController::Update() {
    // The push-button control is held rather than clicked: its press and release drive the button.
    const GameObject* push = PushButtonButton.get();
    const Button* control = push ? push->GetComponent<Button>() : nullptr;
    // A missing control or one without a Button counts as not pressed, so losing it in mid-press
    // produces a release.
    const bool pressed = control && control->isPressed();
    // Compares this frame with the last: false to true is one press, true to false is one release,
    // and a held control triggers nothing more.
    if (pressed && !pushControlPressed_) PushButtonDown();
    else if (!pressed && pushControlPressed_) PushButtonUp();
    // Must follow the comparison above, or a change of state would never be seen.
    pushControlPressed_ = pressed;
    auto down = [](std::string_view name) { return TouchControls::GetButton(name, ActionEvent::Down); };
    // A down event belongs to a frame, and physics steps need not match frames. Place and Delete
    // therefore only set flags, which wait for the next step; several presses before that step
    // count as one.
    if (down(InputActions.place)) Place();
    if (down(InputActions.delete_)) Delete();
    if (down(InputActions.change)) Change();
    if (down(InputActions.changeReverse)) ChangeReverse();
    if (IBuildTool* tool = CurrentTool()) tool->Tick();
}

// Order within a step: the tool's own tick, then one pending place or delete, then the tutorial
// ray, and last the buttons for what is in view.
void BuildController::FixedUpdate() {
    if (IBuildTool* tool = CurrentTool()) tool->FixedTick();
    // If both flags are set, the place runs now and the delete flag stays set, so the deletion
    // follows on a later step that has no place pending.
    if (placeRequested_) {
        if (IBuildTool* tool = CurrentTool()) tool->Use();
        EventBus::DispatchEvent("LocalPlayerToolUsed");
        // Cleared after Use and the event, so a Place call made from inside either of them is
        // dropped rather than repeated on the next step.
        placeRequested_ = false;
    } else if (deleteRequested_) {
        // Cleared before the deletion, so a new Delete call made while it runs is kept for a later
        // step. The force of 0 marks the difference from a cannon shot, which brings its recoil.
        deleteRequested_ = false;
        DeleteFixedCommon(PointOfViewTransform.get(), kRayLength, 0.0f);
    }
    if (TutorialRuns()) {
        const Transform* eye = PointOfViewTransform.get();
        RaycastHit hit;
        // This ray uses its own set of layers, not PreviewLayerMask, so it may report a different
        // object from the one the buttons are chosen for.
        const int mask = LayerMask::GetMask({"Default", "Bearing", "PaintTrigger"});
        if (eye && Physics::Raycast(eye->position(), eye->forward(), hit, kRayLength, mask)) {
            RaycastEventArgs args;
            args.Hit = hit;
            EventBus::DispatchEvent("RaycastHit", args);
        } else {
            EventBus::DispatchEvent("RaycastNoHit");
        }
    }
    UpdateLookAtButtons();
}

void BuildController::OnDestroy() {
    // The cannon handler captures this object, so the subscription must end before the object
    // does.
    cannonSub_.Reset();
    // Gives the selected tool the Exit that matches its Enter, as no further change of tool will
    // do it.
    if (IBuildTool* tool = CurrentTool()) tool->Exit();
}
