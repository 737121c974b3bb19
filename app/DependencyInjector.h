#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/ItemType.h"
#include "core/Subscription.h"
#include "core/build/ItemRegistrationTable.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioClip;
class BuildController;
class CarController;
class CarUI;
class SeatController;
class FirstPersonController;
class Image;
class SmartInputManager;
class Sprite;
class ConnectionRules;
class DriverSeat;
class IBuildTool;
class InventoryItemList;
class InventoryPopup;
class LevelRestorer;
class LineRenderer;
class MultiBlock;
class QuickAccessInventoryPanel;
class QuickAccessPanel;
class QuickAccessSlots;
class Text;
struct LevelRestoreHooks;
struct LoadBlueprintArgs;

// Puts the build scene together: one tool per item kind registered with the build controller, the
// connection rules, the inventory and quick-access slots, the hand-over to the save service, and the
// restore of a waiting level save when the scene starts. Owns the kind -> template instance lookup.
class DependencyInjector : public Behaviour {
public:
    // Steps of SetupTools whose tools come with their own work. A factory set for a slot is used from
    // the next SetupTools on; an unset slot registers nothing, so the later tool slots in unchanged.
    enum class ToolSlot {
        Bearing,         // kind Bearing
        Drag,            // drag rows of the registration table
        Decoration,      // decoration rows of the registration table
        Hammer,          // kind Hammer
        PotatoGun,       // kind PotatoGunTool
        Paint,           // each paint kind, palette order
        Gravity,         // kind GravityTool
        Count,
    };
    // Makes the tool of `type` (`row` is its registration row, or none outside the table).
    using ToolFactory =
        std::function<std::shared_ptr<IBuildTool>(DependencyInjector& scene, ItemType type, const ItemRegistrationRow* row)>;
    static void SetToolFactory(ToolSlot slot, ToolFactory factory);
    static void ClearToolFactories();
    // The mod loader's part of the inventory: appends one entry per installed mod block. Called only
    // when no tutorial runs and no session exists, or when the session allows mods.
    using ModEntriesProvider = std::function<void(InventoryItemList& inventory)>;
    static void SetModEntriesProvider(ModEntriesProvider provider);
    // Installs the hooks the lower layers declare (core/TutorialHooks.h, core/RootHooks.h,
    // core/OnlineHooks.h, core/build/BuildDeviceHooks.h, core/components/SeatHooks.h,
    // JointData::SuspensionCase): each forwards to this game's service.
    static void InstallHooks();

    // Scene preview objects by their field name ("WheelPreview", "NoDragPreview", "BearingPreview"...).
    std::map<std::string, Ref<GameObject>, std::less<>> Previews;
    std::string BearingTemplatePath = std::string(ItemRegistrationTable::kBearingTemplatePath);
    Ref<::BuildController> BuildController;
    Ref<Transform> Camera;  // the view camera; every ray-casting tool aims from it
    int PreviewLayerMask = Physics::DefaultRaycastLayers;
    Ref<Transform> PlayerTransform;  // the first-person character
    Ref<FirstPersonController> PlayerController;  // enabled once the body stands where it belongs
    Ref<SmartInputManager> InputManager;
    // The on-screen crouch button and its two pictures (crouched: the stand-up one).
    Ref<Image> CrouchButtonImage;
    std::shared_ptr<Sprite> CrouchIcon, StandUpIcon;
    Ref<Transform> DynamicParent;
    Ref<GameObject> LoadingPanel;
    Ref<GameObject> LineTemplate;
    // The connect tool's hand: its scene object, the camera-mode object, the preview line, what its
    // ray hits, and the control that reverses a hovered bearing.
    Ref<GameObject> ConnectionTool;
    Ref<GameObject> ConnectionToolModeCamera;
    Ref<LineRenderer> LineRendererPreview;
    int ConnectionToolLayerMask = Physics::DefaultRaycastLayers;
    Ref<GameObject> ToggleRotationButton;
    Ref<GameObject> OnlinePlayUI;  // shown while an online session exists
    // The three tools a tool mod may dress: the built-in model and the hand transform that holds it.
    Ref<GameObject> ConnectionToolModel, HammerModel, GravityToolModel;
    Ref<Transform> ConnectionToolModelParent, HammerModelParent, GravityToolModelParent;
    // Hand tools' scene objects (the drag box and arrow are Previews "DragPreview" and "DragArrow").
    Ref<GameObject> HammerTool, GravityTool, GravityToolGUI, GravityToolOpenButton;
    Ref<Transform> CenterOfMassOfStoppedObjects;
    int GravityToolLayerMask = Physics::DefaultRaycastLayers;
    std::shared_ptr<AudioClip> HammerHitSound, GravityOnSound, GravityOffSound;
    // The paint model held in hand and the sound of a paint; the potato gun held in hand (its
    // "Muzzle" and "MuzzleEffect" children, its animator) and its shot.
    Ref<GameObject> PaintModel;
    std::shared_ptr<AudioClip> PaintSound;
    Ref<GameObject> PotatoGunHand;
    std::shared_ptr<AudioClip> PotatoShootSound;
    // Seats and driving: the on-foot interface, the following car camera (SmoothFollow), the panel
    // and the car controller. The seat controller is made by WireSeats when none is given.
    Ref<GameObject> CharacterUI;
    Ref<GameObject> CarCamera;
    Ref<::CarUI> CarPanel;
    Ref<::CarController> CarController;
    Ref<::SeatController> SeatController;

    // Build-screen controls handed to the build controller (a control with a Button gets its click
    // wired to the controller's handler; the push-button control gets none).
    Ref<GameObject> SetupEngineButton, SetupJetEngineButton, EnterVehicleButton, ToggleSwitcherButton,
        PushButtonButton, SetupSensorButton, SetupControllerButton, SetupTimerButton, SetupSignButton,
        SetupSpeechButton, SetupHoverEngineButton, SetupSuspensionButton, SetupShieldButton, SetupMortarButton,
        ModButton, MissingModButton;
    std::shared_ptr<Sprite> ModButtonDefaultIcon;  // the mod button's icon while its script names none
    Ref<Text> ToggleSwitcherButtonText;
    std::function<void(Component& device)> EngineSetupPopup, JetEngineSetupPopup, SensorSetupPopup,
        ControllerSetupPopup, TimerSetupPopup, SignSetupPopup, SpeechSetupPopup, HoverEngineSetupPopup,
        SuspensionSetupPopup, ShieldSetupPopup, MortarSetupPopup;

    // Made by SetupTools.
    std::shared_ptr<::ConnectionRules> ConnectionRules;
    std::shared_ptr<InventoryItemList> Inventory;
    std::shared_ptr<QuickAccessSlots> QuickAccess;
    // The inventory's views, set by the canvas; SetupTools hands them the list and the slots.
    Ref<::InventoryPopup> InventoryPopup;
    Ref<::QuickAccessInventoryPanel> QuickAccessInventoryPanel;
    Ref<::QuickAccessPanel> QuickAccessPanel;

    GameObject* Preview(std::string_view field) const;

    void SetupTools();
    // A new instance of the kind's template under `parent`; none (silently) for a kind without one.
    GameObject* InstantiateItem(ItemType type, Transform* parent) const;
    // SquareTile and CubeTile on the item; any other kind logs "decoration not found".
    GameObject* InstantiateDecoration(ItemType type, MultiBlock& item) const;
    // Beyond 80000 in any axis (strictly).
    static bool IsOutOfWorld(const Vector3& p);
    // What the level restore needs of this scene.
    LevelRestoreHooks MakeRestoreHooks();
    // "LoadBlueprint": builds the blueprint's machines in front of Camera (a routine on this object).
    void HandleLoadBlueprint(const LoadBlueprintArgs& args);

    // Shows the stand-up picture while crouched, the crouch picture otherwise.
    void UpdateCrouchIcon(bool crouched);
    // Wires the player: the input manager's build controller and the crouch button.
    void WirePlayer();
    // Turns the first-person controller on (after the body has been placed).
    void EnablePlayer();
    // The seat controller over the character, its interface, the car camera, panel and controller,
    // handed to the panel, the build controller, the car controller and the save service.
    void WireSeats();
    // The gravity tool's panel of hold-to-act buttons, on the GravityToolGUI object, drives the
    // registered gravity tool as seen from the camera.
    void WireGravityPanel();
    // A restored level's driver seat, taken as the player left it: driving, the vehicle view, the
    // model in the seat and the seat busy; camera mode 1 is the first-person view. No "EnterSeat".
    static void RestoreSeat(DriverSeat& seat, int32_t cameraMode);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<IBuildTool> MakeTool(ToolSlot slot, ItemType type, const ItemRegistrationRow* row);
    void RegisterTool(ItemType type, std::shared_ptr<IBuildTool> tool);
    void RegisterPlacementTool(const ItemRegistrationRow& row);
    void RegisterConnectTool();
    void BuildInventory();
    void HandOverToSaves();
    void WireInventory();
    void InitQuickAccessBars();
    void WireControls(::BuildController& controller);

    std::vector<CallbackToken> clickTokens_;  // the controls' clicks; replaced on every SetupTools
    CallbackToken toggleToken_;                // the reverse control's click; replaced likewise
    Subscription playerCreatedSub_;
    CallbackToken crouchedSub_;
    Subscription loadBlueprintSub_;
    std::shared_ptr<LevelRestorer> restorer_;  // shared: the component stays copyable
};
