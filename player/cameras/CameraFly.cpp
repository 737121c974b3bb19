/*
 * Turns pointer travel since the last frame into pitch and yaw, and held keys into a move scaled
 * by frame time. runTime_ carries the Shift boost from frame to frame.
 */
#include "player/cameras/CameraFly.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void CameraFly::Update() {
    Transform* t = transform();
    const Vector3 mouse = Input::mousePosition();
    // The first frame only takes the pointer: measuring from a made-up start would snap the view.
    if (!haveMouse_) {
        lastMouse_ = mouse;
        haveMouse_ = true;
    }
    const Vector3 delta = mouse - lastMouse_;
    lastMouse_ = mouse;
    const Vector3 e = t->eulerAngles();
    t->SetEulerAngles({e.x - delta.y * camSens, e.y + delta.x * camSens, 0});

    Vector3 dir;
    if (Input::GetKey(KeyCode::W)) dir += Vector3(0, 0, 1);
    if (Input::GetKey(KeyCode::S)) dir += Vector3(0, 0, -1);
    if (Input::GetKey(KeyCode::A)) dir += Vector3(-1, 0, 0);
    if (Input::GetKey(KeyCode::D)) dir += Vector3(1, 0, 0);
    const float dt = Time::deltaTime();
    Vector3 v;
    if (Input::GetKey(KeyCode::LeftShift)) {
        // runTime_ starts at 1, so with the default values the boost begins near 250 and meets the
        // 1000 cap after about 3 seconds.
        runTime_ += dt;
        v = dir * runTime_ * shiftAdd;
        v.x = Mathf::Clamp(v.x, -maxShift, maxShift);
        v.y = Mathf::Clamp(v.y, -maxShift, maxShift);
        v.z = Mathf::Clamp(v.z, -maxShift, maxShift);
    } else {
        // Halving instead of resetting keeps part of the boost for a quick second press: 4 falls
        // to 2, then to 1.
        runTime_ = Mathf::Clamp(runTime_ * 0.5f, 1.0f, 1000.0f);
        v = dir * mainSpeed;
    }
    const float height = t->position().y;
    t->Translate(v * dt, Space::Self);
    if (Input::GetKey(KeyCode::Space)) {
        Vector3 p = t->position();
        p.y = height;
        t->SetPosition(p);
    }
}
