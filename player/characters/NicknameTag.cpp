/*
 * In LateUpdate, turns the object along the level direction from the viewing camera to itself, and
 * keeps the old rotation when that direction is almost zero.
 */
#include "player/characters/NicknameTag.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "player/cameras/ViewEye.h"

void NicknameTag::LateUpdate() {
    const Camera* view = ViewEye::ViewCamera();
    if (!view) return;
    Vector3 away = transform()->position() - view->transform()->position();
    away.y = 0;
    if (away.sqrMagnitude() < 1e-6f) return;
    transform()->SetRotation(Quaternion::LookRotation(away, Vector3::up));
}
