/*
 * Orbits the target each LateUpdate: mouse input sets the angles and the wanted distance, a sphere
 * cast shortens that to current_, and the camera is placed so far behind the focus. Last, the yaw
 * goes to a PlayerControls on the target, if there is one.
 */
#include "player/cameras/CameraControls.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/cameras/PlayerControls.h"

void CameraControls::Start() {
    const Vector3 angles = transform()->eulerAngles();
    yaw_ = angles.y;
    // Euler angles read 0 to 360, so 350 becomes -10; left as it is, the clamp in LateUpdate would
    // turn it into 80.
    pitch_ = angles.x > 180.0f ? angles.x - 360.0f : angles.x;
    current_ = distance;
}

void CameraControls::SetTarget(Transform* t) {
    target = t;
    if (!t) return;
    if (const CharacterController* cc = t->gameObject()->GetComponent<CharacterController>()) targetOffset.y = cc->height() - 0.25f;
}

void CameraControls::LateUpdate() {
    Transform* t = target.get();
    if (!t) return;
    yaw_ += Input::GetAxis("Mouse X") * xSpeed;
    pitch_ = Mathf::Clamp(pitch_ - Input::GetAxis("Mouse Y") * ySpeed, yMinLimit, yMaxLimit);
    const Quaternion rotation = Quaternion::Euler(pitch_, yaw_, 0);
    distance = Mathf::Clamp(distance - 5.0f * Input::GetAxis("Mouse ScrollWheel"), distanceMin, distanceMax);

    Transform* cam = transform();
    const Vector3 focus = t->position() + targetOffset;
    const Vector3 direction = (cam->position() - focus).normalized();
    RaycastHit hit;
    if (Physics::SphereCast(focus, 0.25f, direction, hit, current_ + 0.125f, clipMask, QueryTriggerInteraction::Ignore)) {
        // An obstacle pulls the camera in at once, while a clear way lets it ease back out.
        current_ = Mathf::Clamp(hit.distance, 0.0f, distance);
    } else if (current_ != distance) {
        current_ = Mathf::Lerp(current_, distance, Time::deltaTime() * 10.0f);
    }
    cam->SetRotation(rotation);
    cam->SetPosition(focus + rotation * Vector3(0, 0, -current_));
    if (PlayerControls* walker = t->gameObject()->GetComponent<PlayerControls>()) walker->SetRotation(yaw_);
}
