/*
 * Publishes the live sea-view setup, passes its look point and ring count to the tile loader, and
 * fits the map camera. Awake decides from the objects in the scene whether that camera is wanted,
 * and Start acts on the decision.
 */
#include "app/ProjManager.h"

#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "player/cameras/CameraController.h"
#include "player/sea/SeaLoadManager.h"

Ref<ProjManager> ProjManager::inst;

void ProjManager::Awake() {
    inst = this;
    if (!GameObject::Find("SeaUICanvas")) UseMapCamera = false;
    else if (!GameObject::Find(EventSystem::kObjectName))
        Debug::LogWarning("UGUI EventSystem can not be found in this scene. CameraController need UGUI EventSystem.");
    ApplySeaSettings();
}

void ProjManager::Start() {
    // The pointer record of the UI raycaster needs no reset: UiEvents keeps none between raycasts.
    if (UseMapCamera) AddMapCamera();
}

void ProjManager::OnDestroy() {
    // If a newer setup has already taken over inst, destroying this one must not clear it.
    if (inst.get() == this) inst = nullptr;
}

void ProjManager::AddMapCamera() {
    if (Camera* main = Camera::main(); main && !main->GetComponent<CameraController>())
        main->gameObject()->AddComponent<CameraController>();
}

void ProjManager::ApplySeaSettings() {
    SeaLoadManager* sea = GetComponent<SeaLoadManager>();
    if (!sea) return;
    sea->originPos = cameraLookPos;
    sea->ext = SeaLoadExtNum;
}
