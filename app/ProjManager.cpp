#include "app/ProjManager.h"

#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "player/cameras/CameraController.h"

void ProjManager::Start() {
    if (!GameObject::Find("SeaUICanvas")) return;
    if (Camera* main = Camera::main(); main && !main->GetComponent<CameraController>())
        main->gameObject()->AddComponent<CameraController>();
    if (!GameObject::Find(EventSystem::kObjectName))
        Debug::LogWarning("UGUI EventSystem can not be found in this scene. CameraController need UGUI EventSystem.");
}
