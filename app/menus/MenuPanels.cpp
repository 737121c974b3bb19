/*
 * Offers the list refresh and the custom map choice that menu screens share.
 */
#include "app/menus/MenuPanels.h"

#include "engine/ui/ScrollRect.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldSceneLoader.h"

// The parameters are taken by value, so the coroutine has its own callbacks and reference across
// the waits; the list may be gone by then and is checked again.
Routine MenuPanels::RefreshList(std::function<void()> clear, std::function<void()> fill, Ref<ScrollRect> scroll) {
    clear();
    co_await WaitForEndOfFrame{};
    fill();
    co_await WaitForEndOfFrame{};
    co_await WaitForEndOfFrame{};
    if (ScrollRect* s = scroll.get()) s->SetNormalizedPosition({0, 1});
}

void MenuPanels::ChooseCustomMap(const std::string& id, const std::string& name) {
    WorldSceneLoader::SetCurrentWorld(WorldId::CustomWorld);
    WorldSceneLoader::CurrentCustomMapId = id;
    WorldSceneLoader::CurrentCustomMapName = name;
    SaveManager::Instance().LoadAfterScene = false;
}
