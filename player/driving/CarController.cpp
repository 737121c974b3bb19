#include "player/driving/CarController.h"

#include <algorithm>

#include "app/services/AdsManager.h"
#include "app/services/ItemType.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/JetEngine.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "core/events/CarInputEventArgs.h"
#include "engine/input/Input.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/TouchControls.h"
#include "player/SeatController.h"

namespace {
Ref<CarController>& InstanceRef() {
    static Ref<CarController> instance;
    return instance;
}

template <class T>
T* DeviceOn(Connection& point) {
    if (GameObject* main = point.MainObject.get())
        if (T* t = main->GetComponentInChildren<T>(true)) return t;
    if (T* t = point.GetComponentInParent<T>(true)) return t;
    return point.gameObject()->GetComponentInChildren<T>(true);
}

ItemType KindOf(Connection& point) {
    if (const auto* item = point.GetComponentInParent<MultiBlock>(true)) return item->ItemType;
    return point.Type;
}
}  // namespace

CarController* CarController::Instance() { return InstanceRef().get(); }
void CarController::SetInstance(CarController* controller) { InstanceRef() = controller; }
void CarController::Awake() { InstanceRef() = this; }
void CarController::OnDestroy() {
    if (InstanceRef().get() == this) InstanceRef() = nullptr;
}

void CarController::Init(::DriverSeat& seat) {
    DriverSeat = &seat;
    seat.CarController = this;
    seat.CamerasManager = CamerasManager;
    Engines.clear();
    JetEngines.clear();
    Controllers.clear();
    Connection* point = seat.Connection.get();
    if (!point) return;
    for (const auto& link : point->OutgoingConnections) {
        Connection* other = link.Connection.get();
        if (!other) continue;
        switch (KindOf(*other)) {
            case ItemType::Engine:
                if (auto* engine = DeviceOn<GasEngine>(*other)) Engines.emplace_back(engine);
                break;
            case ItemType::Thruster:
            case ItemType::VK1_A_Jet:
                if (auto* jet = DeviceOn<JetEngine>(*other)) JetEngines.emplace_back(jet);
                break;
            case ItemType::Controller:
                if (auto* controller = DeviceOn<::Controller>(*other)) Controllers.emplace_back(controller);
                break;
            default: break;
        }
    }
}

void CarController::ExitCar() {
    Debug::Log("Exit car");
    if (::DriverSeat* seat = DriverSeat.get()) {
        seat->CarController = nullptr;
        seat->CamerasManager = nullptr;
    } else {
        Debug::Log("no driver seat");
    }
    for (const Ref<GasEngine>& engine : Engines)
        if (GasEngine* e = engine.get()) e->CurrentSpeed = 0;
    for (const Ref<JetEngine>& jet : JetEngines)
        if (JetEngine* j = jet.get()) j->SetIsOn(false);
}

void CarController::Drive(bool up, bool down, bool left, bool right, float dt) {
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

    for (const Ref<GasEngine>& entry : Engines) {
        GasEngine* engine = entry.get();
        if (!engine) continue;
        float& speed = engine->CurrentSpeed;
        if (up) speed = std::min(speed + kAcceleration * dt, engine->MaxSpeed());
        else if (down) speed = std::max(speed - kAcceleration * dt, -0.5f * engine->MaxSpeed());
        else if (speed > 0) speed = std::max(speed - kCoast * dt, 0.0f);
        else if (speed < 0) speed = std::min(speed + kCoast * dt, 0.0f);
    }
    for (const Ref<JetEngine>& entry : JetEngines)
        if (JetEngine* jet = entry.get(); jet && jet->IsOn() != up) jet->SetIsOn(up);
    if (up || down)
        for (const Ref<::Controller>& entry : Controllers)
            if (::Controller* controller = entry.get()) controller->SetIsOn(up);

    if (::DriverSeat* seat = DriverSeat.get()) {
        const float steering = left ? kSteering : right ? -kSteering : 0.0f;
        if (seat->WheelRotation != steering) seat->WheelRotation = steering;
    }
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
    if (seat && seat->CarController.get() != this) return;  // already left
    ExitCar();
    AdsManager::ShowInterstitial("vehicleexit");
}
