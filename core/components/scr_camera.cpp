/*
 * Adds a sine of real time to the yaw, at most rotate_amount per frame either way.
 */
#include "core/components/scr_camera.h"

#include <cmath>

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void scr_camera::Update() {
    Vector3 euler = transform()->eulerAngles();
    euler.y += std::sin(Time::realtimeSinceStartup()) * rotate_amount;
    transform()->SetEulerAngles(euler);
}
