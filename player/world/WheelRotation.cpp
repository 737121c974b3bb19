/*
 * Picks one of three fixed poses by the sign of the seat's steering value, then eases the local
 * rotation towards it.
 */
#include "player/world/WheelRotation.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "core/components/DriverSeat.h"

void WheelRotation::Start() {
    left_ = Quaternion::AngleAxis(90.0f, Vector3::up);
    right_ = Quaternion::AngleAxis(-90.0f, Vector3::up);
}

void WheelRotation::Update() {
    const ::DriverSeat* seat = DriverSeat.get();
    const float w = seat ? seat->WheelRotation : 0.0f;
    const Quaternion target = w < 0 ? left_ : (w > 0 ? right_ : Quaternion::identity);
    Transform* t = transform();
    // With RotSpeed 1, a 0.02 s frame covers 2% of the remaining turn.
    t->SetLocalRotation(Quaternion::Slerp(t->localRotation(), target, Time::deltaTime() * RotSpeed));
}
