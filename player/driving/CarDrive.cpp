/*
 * Sorts the devices behind a seat's outgoing connections into typed lists and applies the held
 * inputs to them. WireTo has to run first, and connections changed afterwards are not noticed
 * until it runs again. DriveDevices keeps no speed of its own: it lives in each engine, so a ramp
 * continues from wherever the engine was.
 */
#include "player/driving/CarDrive.h"

#include <algorithm>

#include "app/services/ItemType.h"
#include "blocks/controller/Controller.h"
#include "blocks/engines/GasEngine.h"
#include "blocks/engines/JetEngine.h"
#include "core/MultiBlock.h"
#include "core/components/DriverSeat.h"
#include "core/connections/Connection.h"
#include "engine/scene/GameObject.h"

namespace {
// Looks first below the connection's main object, then among the connection's parents, then below
// the connection itself, and returns the first match or null.
template <class T>
T* DeviceOn(Connection& point) {
    if (GameObject* main = point.MainObject.get())
        if (T* t = main->GetComponentInChildren<T>(true)) return t;
    if (T* t = point.GetComponentInParent<T>(true)) return t;
    return point.gameObject()->GetComponentInChildren<T>(true);
}

// The type of the enclosing block wins; the connection's own type counts only when there is no
// such block.
ItemType KindOf(Connection& point) {
    if (const auto* item = point.GetComponentInParent<MultiBlock>(true)) return item->ItemType;
    return point.Type;
}
}  // namespace

void CarDrive::WireTo(::DriverSeat& seat) {
    DriverSeat = &seat;
    Engines.clear();
    JetEngines.clear();
    Controllers.clear();
    // The lists are already empty here, so a seat without a connection does not go on driving the
    // devices of the previous one.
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

void CarDrive::StopDevices() {
    for (const Ref<GasEngine>& engine : Engines)
        if (GasEngine* e = engine.get()) e->CurrentSpeed = 0;
    for (const Ref<JetEngine>& jet : JetEngines)
        if (JetEngine* j = jet.get()) j->SetIsOn(false);
}

// Up is tested before down and wins when both are held. With a MaxSpeed of 20 and dt of 0.02, up
// adds 0.16 a frame until 20, and down subtracts 0.16 until -10, half the forward limit. With
// neither, speed falls by 0.08 towards 0, and the clamp stops it there: 0.05 becomes 0, not -0.03.
void CarDrive::DriveDevices(bool up, bool down, bool left, bool right, float dt) {
    for (const Ref<GasEngine>& entry : Engines) {
        GasEngine* engine = entry.get();
        if (!engine) continue;
        // A reference into the engine, so the assignments below change its speed directly.
        float& speed = engine->CurrentSpeed;
        if (up) speed = std::min(speed + kAcceleration * dt, engine->MaxSpeed());
        else if (down) speed = std::max(speed - kAcceleration * dt, -0.5f * engine->MaxSpeed());
        else if (speed > 0) speed = std::max(speed - kCoast * dt, 0.0f);
        else if (speed < 0) speed = std::min(speed + kCoast * dt, 0.0f);
    }
    // Thrusters burn only while up is held; controllers follow up and down and keep their state
    // with neither.
    for (const Ref<JetEngine>& entry : JetEngines)
        if (JetEngine* jet = entry.get(); jet && jet->IsOn() != up) jet->SetIsOn(up);
    if (up || down)
        for (const Ref<::Controller>& entry : Controllers)
            if (::Controller* controller = entry.get()) controller->SetIsOn(up);
    if (::DriverSeat* seat = DriverSeat.get()) {
        // Left wins when both are held: the result is 30, against -30 for right alone and 0 for
        // neither.
        const float steering = left ? kSteering : right ? -kSteering : 0.0f;
        if (seat->WheelRotation != steering) seat->WheelRotation = steering;
    }
}
