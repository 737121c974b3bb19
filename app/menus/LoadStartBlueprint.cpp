#include "app/menus/LoadStartBlueprint.h"

#include "engine/scene/Waits.h"
#include "online/session/OnlinePlayManager.h"
#include "saves/SaveManager.h"
#include "saves/StartBlueprint.h"
#include "tutorial/TutorialManager.h"

LoadStartBlueprint::LoadStartBlueprint() : BlueprintJson(StartBlueprint::Car) {}

void LoadStartBlueprint::Start() {
    // The tutorial starts on an empty level: its script builds the car itself.
    if (OnlinePlayManager::Instance() || SaveManager::Instance().LoadAfterScene || TutorialManager::ActivateTutorial)
        return;
    StartCoroutine(LoadNextFrame());
}

Routine LoadStartBlueprint::LoadNextFrame() {
    // The composition listens for "LoadBlueprint" from its own start, which may come after ours.
    co_await WaitForNextFrame{};
    SaveManager::LoadBlueprintFromJson(BlueprintJson);
}
