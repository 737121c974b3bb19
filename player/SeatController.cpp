/*
 * Moves the local player between walking and sitting in a vehicle. InitVehicleUi points the car
 * camera and panel at a seat and hides the character, and SeatLocalModel puts the player's model
 * into the seat. LeaveVehicleView takes both back, and EjectLocalPlayer uses it without the
 * announcement. Seat keeps its value after leaving, so Mode is what tells whether the player is in
 * the vehicle view.
 */
#include "player/SeatController.h"

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/components/DriverSeat.h"
#include "core/components/PassengerSeat.h"
#include "core/events/SeatEventArgs.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "player/cameras/SmoothFollow.h"
#include "player/characters/CharacterIK.h"
#include "player/driving/CarController.h"
#include "player/driving/CarUI.h"
#include "player/online/ILocalPlayers.h"

namespace {
Ref<SeatController>& InstanceRef() {
    static Ref<SeatController> instance;
    return instance;
}

void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* go = object.get()) go->SetActive(shown);
}

SmoothFollow* FollowOf(const Ref<GameObject>& camera) {
    GameObject* go = camera.get();
    return go ? go->GetComponent<SmoothFollow>() : nullptr;
}

CarUI* PanelOf(const Ref<GameObject>& panel) {
    GameObject* go = panel.get();
    return go ? go->GetComponent<CarUI>() : nullptr;
}
}  // namespace

SeatController* SeatController::Instance() { return InstanceRef().get(); }
void SeatController::Awake() { InstanceRef() = this; }
void SeatController::OnDestroy() {
    // Only the registered controller clears the reference; otherwise an old one destroyed after a
    // new one woke would wipe out the new one.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void SeatController::InitVehicleUi(Transform& seat) {
    Mode = ViewMode::Car;
    Seat = &seat;
    Show(CarPanel, true);
    SmoothFollow* follow = FollowOf(CarCamera);
    if (follow) follow->target = &seat;
    CarUI* panel = PanelOf(CarPanel);
    // Only a driver gets the car controller object; a passenger gets just the panel and the
    // camera.
    if (auto* driver = seat.gameObject()->GetComponent<DriverSeat>()) {
        if (panel) panel->Init(*driver, follow);
        Show(CarControllerObject, true);
    } else if (auto* passenger = seat.gameObject()->GetComponent<PassengerSeat>()) {
        if (panel) panel->Init(*passenger, follow);
    }
    // Shown after the follow target and the panel are set, so the camera comes up already
    // following the seat.
    Show(CarCamera, true);
    Show(CharacterUI, false);
    Show(Character, false);
}

void SeatController::LeaveVehicleView(bool announce) {
    Mode = ViewMode::Character;
    // With a null seat the steps that need it are skipped (moving the character, freeing the seat,
    // the event), but the walking view still comes back.
    Transform* seat = Seat.get();
    if (GameObject* character = Character.get(); character && seat)
        character->transform()->SetPosition(seat->position() + Vector3(0, 2, 0));

    if (ILocalPlayers* players = ILocalPlayers::Current())
        if (GameObject* model = players->GetLocalPlayer()) {
            // Undoes SeatLocalModel: without these steps the model would stay attached to the
            // seat, in its sitting pose and with its limbs held to the seat's targets.
            model->transform()->SetParent(players->GetLocalParentObject(), false);
            model->transform()->SetLocalRotation(Quaternion::identity);
            model->transform()->SetLocalPosition(Vector3::zero);
            if (auto* animator = model->GetComponentInChildren<Animator>(true)) animator->SetBool("Seat", false);
            if (auto* ik = model->GetComponentInChildren<CharacterIK>(true)) {
                ik->SetIsActive(false);
                ik->ResetTargets();
            }
        }

    CarUI* panel = PanelOf(CarPanel);
    // Uses the panel's own camera button to leave first person, while the panel is still shown and
    // the camera still has its target.
    if (panel && panel->CurrentCameraMode == CarUI::CarCameraMode::FirstPerson) panel->OnCameraClicked();

    Show(CarPanel, false);
    if (SmoothFollow* follow = FollowOf(CarCamera)) follow->target = nullptr;
    Show(CarCamera, false);
    Show(CarControllerObject, false);
    Show(CharacterUI, true);
    Show(Character, true);

    GameObject* seatObject = seat ? seat->gameObject() : nullptr;
    // Frees the seat, whichever of the two kinds it is; this happens before the event, so
    // listeners find it free.
    if (auto* driver = seatObject ? seatObject->GetComponent<DriverSeat>() : nullptr) driver->IsBusy = false;
    else if (auto* passenger = seatObject ? seatObject->GetComponent<PassengerSeat>() : nullptr) passenger->IsBusy = false;

    if (announce && seatObject) {
        SeatEventArgs args;
        // A seat with no MultiBlock above it is still announced, with the default SeatGuid.
        if (const auto* item = seatObject->GetComponentInParent<MultiBlock>(true)) args.SeatGuid = item->GUID;
        EventBus::DispatchEvent("LeaveSeat", args);
    }
}

void SeatController::EjectLocalPlayer() {
    Transform* seat = Seat.get();
    DriverSeat* driver = seat ? seat->gameObject()->GetComponent<DriverSeat>() : nullptr;
    if (Mode == ViewMode::Car) LeaveVehicleView(false);
    // The car is exited only if the current CarController is driving from this very seat, so
    // ejecting a passenger doesn't stop someone else's drive.
    if (driver)
        if (CarController* car = CarController::Instance(); car && car->DriverSeat.get() == driver && driver->CarController)
            car->ExitCar();
}

void SeatController::SeatLocalModel(Transform& seat, DriverSeat* driver) {
    ILocalPlayers* players = ILocalPlayers::Current();
    GameObject* model = players ? players->GetLocalPlayer() : nullptr;
    if (!model) return;
    Transform* t = model->transform();
    t->SetParent(&seat, false);
    // Offsets in the seat's frame: both kinds sit 0.1 below its origin, a passenger 0.4 further
    // along z than a driver.
    t->SetLocalPosition(driver ? Vector3(0, -0.1f, 0.1f) : Vector3(0, -0.1f, 0.5f));
    t->SetLocalRotation(Quaternion::Euler(-5, 0, 0));
    if (auto* animator = model->GetComponentInChildren<Animator>(true)) animator->SetBool("Seat", true);
    // The limb targets come from the driver seat, so a passenger gets only the pose and the
    // animation.
    if (!driver) return;
    if (auto* ik = model->GetComponentInChildren<CharacterIK>(true)) {
        // All four targets are set before the IK is switched on, so it doesn't start with those of
        // an earlier seat.
        ik->LeftFootTarget = driver->LeftFootTarget;
        ik->LeftHandTarget = driver->LeftHandTarget;
        ik->RightFootTarget = driver->RightFootTarget;
        ik->RightHandTarget = driver->RightHandTarget;
        ik->SetIsActive(true);
    }
}
