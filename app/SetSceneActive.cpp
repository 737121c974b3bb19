/*
 * Makes the last scene in the loaded list active; with two loaded, index 1.
 */
#include "app/SetSceneActive.h"

#include "engine/scene/SceneManager.h"

void SetSceneActive::Start() {
    const int count = SceneManager::sceneCount();
    if (count > 0) SceneManager::SetActiveScene(SceneManager::GetSceneAt(count - 1));
}
