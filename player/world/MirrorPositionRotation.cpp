/*
 * Position and rotation go across in one call and scale is left alone; a missing target ends the
 * update early.
 */
#include "player/world/MirrorPositionRotation.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void MirrorPositionRotation::Update() {
    const Transform* target = Target.get();
    if (!target) {
        gameObject()->SetActive(false);
        return;
    }
    transform()->SetPositionAndRotation(target->position(), target->rotation());
}
