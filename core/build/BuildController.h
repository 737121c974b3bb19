#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/services/ItemType.h"
#include "core/Subscription.h"
#include "core/build/BuildDeviceHooks.h"
#include "core/input/Actions.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class AudioSource;
class Bearing;
class CarController;
class Collider;
class ConnectionRules;
class IBuildTool;
class MultiBlock;
class SeatController;
class Text;
struct RaycastHit;

// A delete gesture or shot waiting for the running deletion to end.
struct DeleteByHitRequest {
    Vector3 Direction;
    float Force = 0;
    RaycastHit Hit;
    int Tries = 0;
};

// An item deletion waiting for a busy Root or the running deletion. The three lists are the split
// identities a peer reported (none for local deletions).
struct DeleteRequest {
    Ref<::MultiBlock> MultiBlock;
    std::vector<std::string> NewRootGuids;
    std::vector<int32_t> NewRootIds;
    std::vector<int32_t> NewGroupIds;
    bool Announce = false;
    int Tries = 0;
};

// The local player's hand: the registry of tools by item kind, the selected kind, place/delete
// requests turned into tool actions on the next physics step, and the device buttons offered for what
// the eye looks at. One per local player.
class BuildController : public Behaviour {
public:
    // Opens a device's setup popup for the device component found by the look-at ray.
    using SetupPopup = std::function<void(Component& device)>;

    std::map<ItemType, std::shared_ptr<IBuildTool>> ToolsControls;
    std::shared_ptr<ConnectionRules> ItemsConnector;
    Ref<Transform> PointOfViewTransform;
    int PreviewLayerMask = Physics::DefaultRaycastLayers;
    Ref<GameObject> EngineSetupButton;
    SetupPopup EngineSetupPopup;
    Ref<GameObject> EnterVehicleButton;
    Ref<SeatController> CamerasManager;
    Ref<::CarController> CarController;
    Ref<GameObject> ToggleSwitcherButton;
    Ref<Text> ToggleSwitcherButtonText;
    Ref<GameObject> PushButtonButton;
    Ref<::AudioSource> AudioSource;
    Ref<GameObject> JetEngineSetupButton;
    SetupPopup JetEngineSetupPopup;
    Ref<GameObject> SensorSetupButton;
    SetupPopup SensorSetupPopup;
    Ref<GameObject> ControllerSetupButton;
    SetupPopup ControllerSetupPopup;
    Ref<GameObject> TimerSetupButton;
    SetupPopup TimerSetupPopup;
    Ref<GameObject> SignSetupButton;
    SetupPopup SignSetupPopup;
    Ref<GameObject> SpeechSetupButton;
    SetupPopup SpeechSetupPopup;
    Ref<GameObject> HoverEngineSetupButton;
    SetupPopup HoverEngineSetupPopup;
    Ref<GameObject> SuspensionSetupButton;
    SetupPopup SuspensionSetupPopup;
    Ref<GameObject> ShieldSetupButton;
    SetupPopup ShieldSetupPopup;
    Ref<GameObject> MortarSetupButton;
    SetupPopup MortarSetupPopup;
    Ref<GameObject> ModButton;
    std::shared_ptr<Sprite> ModButtonDefaultIcon;
    Ref<GameObject> MissingModButton;
    std::string ItemData;
    bool IsDeleting = false;
    // The named actions of the input table; this controller reads their on-screen buttons (the keys
    // come through the input manager's bindings).
    ::Actions InputActions;

    // Adds the tool of a kind. A kind registers once: a second tool is refused (logged error, false).
    bool SetupTool(ItemType type, std::shared_ptr<IBuildTool> tool);
    IBuildTool* GetTool(ItemType type) const;
    IBuildTool* CurrentTool() const { return GetTool(selectedTool_); }

    // The action happens in the next physics step; a place wins over a delete of the same step.
    void Place() { placeRequested_ = true; }
    void Delete() { deleteRequested_ = true; }
    bool PlaceRequested() const { return placeRequested_; }
    bool DeleteRequested() const { return deleteRequested_; }

    // Steps to the next / previous kind, wrapping over all kinds; kinds without a tool are passed over.
    void Change();
    void ChangeReverse();
    // Selects a kind directly; announces ("OnControlSelected", "LocalPlayerToolChanged") only if asked.
    void Change(ItemType type, bool announce);
    ItemType SelectedTool() const { return selectedTool_; }

    // Online only: an item whose group is missing or still loading refuses the action with
    // "NewErrorMessage" (message). Offline, or without an item, the action is allowed (true).
    static bool AllowedWhileLoading(const MultiBlock* item, std::string_view message);

    // Look-at ray: from the eye along its forward, 8 units, on PreviewLayerMask.
    bool CastLookAt(RaycastHit& hit) const;

    // Button handlers.
    void SetupEngineClicked();
    void SetupJetEngineClicked();
    void SetupControllerClicked();
    void SetupTimerClicked();
    void SetupMortarClicked();
    void SetupSensorClicked();
    void SetupHoverEngineClicked();
    void SetupSuspensionClicked();
    void SetupShieldClicked();
    void SetupSignClicked();
    void SetupSpeechClicked();
    void EnterVehicleClicked();
    void ToggleSwitchClicked();
    void ModButtonDown();
    void ModButtonUp();
    void ModButtonClicked();
    void PushButtonDown();
    void PushButtonUp();

    // Seats the local player in the item's seat (also used by the online character set-up).
    static void PutLocalPlayerToSeat(std::string_view guidText);

    // Deleting. One Root deletion at a time (IsDeleting, cleared only by its completion); what comes
    // meanwhile waits in the two queues, which DelayedDeleteRequests drains one of each per step.
    std::deque<DeleteByHitRequest> DeleteByHitInfoRequests;
    std::deque<DeleteRequest> DeleteMultiblockRequests;
    static constexpr size_t DeleteRequestsQueueLimit = 5;
    static constexpr int RequestTriesLimit = 10;
    // What a ray from the origin along its forward hits.
    void DeleteFixedCommon(const Transform* origin, float range, float force);
    void DeleteByHitInfo(const RaycastHit& hit, const Vector3& direction, float force, int tries);
    void DeleteMultiblock(::MultiBlock* item, bool announce, std::vector<std::string> newRootGuids,
                          std::vector<int32_t> newRootIds, std::vector<int32_t> newGroupIds, int tries);
    void DeleteBearing(Bearing& bearing);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static constexpr float kRayLength = 8.0f;

private:
    void PressModButton(BuildDeviceHooks::ModButtonAction action);
    void Step(int direction);
    void Announce();
    void UpdateLookAtButtons();
    static void SetButton(const Ref<GameObject>& button, bool on);
    void UpdateSwitchCaption(bool isOn);
    template <class T>
    T* FindOnColliderOrItem(const RaycastHit& hit) const;
    Component* FindOnCollider(const RaycastHit& hit, BuildDevice device) const;
    Component* FindOnColliderOrItem(const RaycastHit& hit, BuildDevice device) const;
    template <class T>
    void OpenSetup(T* device, const SetupPopup& popup, std::string_view message);
    void OpenSetupOfItem(BuildDevice device, const SetupPopup& popup, std::string_view message);

    ItemType selectedTool_ = ItemType::WoodBlock;
    bool placeRequested_ = false;
    bool deleteRequested_ = false;
    bool AlreadyQueued(const ::MultiBlock* item) const;
    void QueueRequest(DeleteRequest request);
    void AddDeleteListeners();
    void AddBuildListeners();

    std::vector<Subscription> listeners_;  // while enabled
    Subscription cannonSub_;                // from Start to destroy
    Ref<Component> pressedButton_;
    bool pushControlPressed_ = false;  // the push-button control's state last frame
};
