/*
 * Trails the target by easing yaw and height towards it, then looks at it. For TimeToEnableFollow
 * seconds after LastTouchTime both keep their values, though the camera still moves along with the
 * target.
 */
#include "player/cameras/SmoothFollow.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void SmoothFollow::LateUpdate() {
    const float dt = Time::deltaTime();
    ZoomMultiplier = Mathf::Lerp(ZoomMultiplier, ZoomMultiplierSmooth, 2.0f * dt);
    const Transform* t = target.get();
    if (!t) return;
    Transform* cam = transform();
    float yaw = cam->eulerAngles().y;
    float camHeight = cam->position().y;
    if (Time::time() - LastTouchTime > TimeToEnableFollow) {
        yaw = Mathf::LerpAngle(yaw, t->eulerAngles().y, rotationDamping * dt);
        camHeight = Mathf::Lerp(camHeight, t->position().y + height * ZoomMultiplier, heightDamping * dt);
    }
    Vector3 pos = t->position() - Quaternion::AngleAxis(yaw, Vector3::up) * Vector3::forward * distance * ZoomMultiplier;
    // Height is eased separately, so it replaces the one from the offset.
    pos.y = camHeight;
    cam->SetPosition(pos);
    cam->LookAt(t->position());
}
