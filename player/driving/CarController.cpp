/*
 * Samples touch controls and keys into four held inputs, announces them when they change and
 * passes them to the inherited CarDrive code, which moves the devices. Init has to tie a seat to
 * this controller before driving has any effect, and ExitCar cuts that tie and stops the devices.
 * The seat's link back to the controller also serves as the mark that the driver is still seated.
 */
#include "player/driving/CarController.h"

#include "app/services/AdsManager.h"
#include "core/EventBus.h"
#include "core/components/DriverSeat.h"
#include "core/events/CarInputEventArgs.h"
#include "engine/input/Input.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Time.h"
#include "engine/ui/TouchControls.h"
#include "player/SeatController.h"

namespace {
Ref<CarController>& InstanceRef() {
    static Ref<CarController> instance;
    return instance;
}
}  // namespace

CarController* CarController::Instance() { return InstanceRef().get(); }
void CarController::SetInstance(CarController* controller) { InstanceRef() = controller; }
void CarController::Awake() { InstanceRef() = this; }
void CarController::OnDestroy() {
    // Clears the slot only while it still holds this controller, so the late destruction of an old
    // one does not remove its successor.
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void CarController::Init(::DriverSeat& seat) {
    seat.CarController = this;
    seat.CamerasManager = CamerasManager;
    WireTo(seat);
}

// Clears the links on the seat but keeps this controller's own reference to it, so a repeated exit
// can see that the seat no longer points back here.
void CarController::ExitCar() {
    Debug::Log("Exit car");
    if (::DriverSeat* seat = DriverSeat.get()) {
        seat->CarController = nullptr;
        seat->CamerasManager = nullptr;
    } else {
        Debug::Log("no driver seat");
    }
    StopDevices();
}

void CarController::Drive(bool up, bool down, bool left, bool right, float dt) {
    // The event goes out only when an input changes, while the devices are driven on every call
    // because speeds ramp with dt.
    if (up != upDown_ || down != downDown_ || left != leftDown_ || right != rightDown_) {
        upDown_ = up;
        downDown_ = down;
        leftDown_ = left;
        rightDown_ = right;
        CarInputEventArgs args;
        args.Up = up;
        args.Down = down;
        args.Left = left;
        args.Right = right;
        EventBus::DispatchEvent("CarControllerUpdate", args);
    }
    DriveDevices(up, down, left, right, dt);
}

void CarController::Update() {
    const bool up = TouchControls::GetButton("CarUp", ActionEvent::Press) || Input::GetKey(KeyCode::W);
    const bool down = TouchControls::GetButton("CarDown", ActionEvent::Press) || Input::GetKey(KeyCode::S);
    const bool left = TouchControls::GetButton("CarLeft", ActionEvent::Press) || Input::GetKey(KeyCode::A);
    const bool right = TouchControls::GetButton("CarRight", ActionEvent::Press) || Input::GetKey(KeyCode::D);
    Drive(up, down, left, right, Time::deltaTime());
    if (TouchControls::GetButton("CarExit", ActionEvent::Down) || Input::GetKeyDown(KeyCode::Q)) ExitFromControls();
}

void CarController::ExitFromControls() {
    const ::DriverSeat* seat = DriverSeat.get();
    // The first exit has cleared the seat's link, so a second call in the same frame stops here
    // and shows no second advert.
    if (seat && seat->CarController.get() != this) return;  // already left
    ExitCar();
    AdsManager::ShowInterstitial("vehicleexit");
}
