/*
 * Re-aims the object at the main camera each frame; without a camera it keeps its rotation.
 */
#include "blocks/effects/Billboard.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void Billboard::Update() {
    if (Camera* camera = Camera::main()) transform()->LookAt(camera->transform()->position(), Vector3(0, -1, 0));
}
