/*
 * Adds a small turn each frame, scaled by the frame time so that the frame rate doesn't change the
 * speed.
 */
#include "player/RotateUI.h"

#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

void RotateUI::Update() {
    transform()->SetLocalRotation(transform()->localRotation() * Quaternion::AngleAxis(Speed * Time::deltaTime(), Vector3::back));
}
