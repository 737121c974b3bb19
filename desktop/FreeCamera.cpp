/*
 * Keeps yaw and pitch in degrees from frame to frame, seeded once from the transform in Start, and
 * rebuilds the whole rotation from them in Update, so any roll is dropped on the first drag.
 */
#include "desktop/FreeCamera.h"

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

void FreeCamera::Start() {
    const Vector3 e = transform()->eulerAngles();
    yaw_ = e.y;
    // An angle of 350 becomes -10 here; left at 350, the first drag would clamp it to 89 and snap
    // the view.
    pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void FreeCamera::Update() {
    Transform* t = transform();
    if (Input::GetMouseButton(1)) {
        yaw_ += Input::GetAxis("Mouse X") * degreesPerUnit;
        // Mouse up looks up: a negative pitch about X in a Y-up, Z-forward world.
        pitch_ = Mathf::Clamp(pitch_ - Input::GetAxis("Mouse Y") * degreesPerUnit, -89.0f, 89.0f);
        t->SetRotation(Quaternion::Euler(pitch_, yaw_, 0.0f));
    }
    float lift = 0.0f;
    if (Input::GetKey(KeyCode::E)) lift += 1.0f;
    if (Input::GetKey(KeyCode::Q)) lift -= 1.0f;
    const Vector3 move = t->right() * Input::GetAxis("Horizontal") + t->forward() * Input::GetAxis("Vertical") +
                         Vector3::up * lift;
    const bool fast = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    t->SetPosition(t->position() + move * (speed * (fast ? fastFactor : 1.0f) * Time::deltaTime()));
}
