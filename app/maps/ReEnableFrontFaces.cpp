/*
 * Deactivates an object on enable and leaves its reactivation to a coroutine, which reads the
 * reference again after waiting.
 */
#include "app/maps/ReEnableFrontFaces.h"

#include "engine/scene/GameObject.h"

void ReEnableFrontFaces::OnEnable() {
    if (GameObject* front = Front.get()) front->SetActive(false);
    StartCoroutine(ShowAgain());
}

Routine ReEnableFrontFaces::ShowAgain() {
    co_await WaitForEndOfFrame{};
    if (GameObject* front = Front.get()) front->SetActive(true);
}
