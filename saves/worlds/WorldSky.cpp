/*
 * Writes SkyColor to the eligible cameras again on each LateUpdate, so later changes carry over.
 */
#include "saves/worlds/WorldSky.h"

#include "engine/render/Camera.h"

void WorldSky::LateUpdate() {
    for (Camera* camera : Camera::allCameras()) {
        if (camera->targetTexture || camera->clearFlags != CameraClearFlags::Skybox) continue;
        camera->backgroundColor = SkyColor;
    }
}
