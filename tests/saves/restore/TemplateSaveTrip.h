#pragma once

#include <string>

#include "app/services/ItemType.h"
#include "core/Block.h"
#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Point.h"
#include "core/Root.h"
#include "core/records/LevelSave.h"
#include "core/templates/ItemTemplates.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "saves/RootSerializer.h"
#include "saves/restore/LevelRestorer.h"

// A level save and restore of machines built from the real item templates, for the tests that check
// what comes back into the new instances.
namespace restore_test {

class TripHost final : public Behaviour {};

// A new item from its template at `at` of `root`, put into the grid.
inline MultiBlock* PlaceTemplate(Root& root, ItemType type, Point at) {
    GameObject* go = Instantiate(ItemTemplates::PathOf(type), root.transform());
    if (go == nullptr) return nullptr;
    go->transform()->SetLocalPosition(Root::LocalPositionFromPoint(at));
    auto* item = go->GetComponent<MultiBlock>();
    item->SetRoot(&root);
    if (!root.Put(*item, false)) return nullptr;
    return item;
}

inline Root* TerrainRoot() {
    GameObject* go = GameObject::Create("Ground");
    go->SetTag("Terrain");
    return go->AddComponent<Root>();
}

// The device `T` of the item in cell `p`, or null.
template <class T>
T* DeviceAt(Root& root, Point p) {
    Block* b = root.GetMatrix().Get(p);
    return b && b->MultiBlock ? b->MultiBlock->template GetComponentInChildren<T>(true) : nullptr;
}

// Items and bearings from the template table, as the build scene makes them.
inline LevelRestoreHooks TemplateHooks() {
    LevelRestoreHooks hooks;
    hooks.InstantiateItem = [](ItemType type, Transform* parent) -> GameObject* {
        const std::string path = ItemTemplates::PathOf(type);
        return path.empty() ? nullptr : Instantiate(path, parent);
    };
    hooks.InstantiateBearing = [](Transform* parent) {
        return Instantiate(std::string(ItemTemplates::kBearingPath), parent);
    };
    return hooks;
}

// Writes `ground` into save.GroundRoot, stepping frames of `step` until its routine ends.
inline bool SerializeGround(Root& ground, LevelSave& save, float step = 0.02f) {
    bool serialized = false;
    TripHost* host = GameObject::Create("host")->AddComponent<TripHost>();
    host->StartCoroutine(RootSerializer::SerializeRootRoutine(ground, [&](RootSave r) {
        save.GroundRoot = std::move(r);
        serialized = true;
    }));
    for (int i = 0; i < 20 && !serialized; ++i) Engine::Step(step);
    if (!serialized) host->StopAllCoroutines();  // its callback writes to this frame's locals
    return serialized;
}

// Restores `save` onto `ground` with the template hooks; true once "SaveLoaded" came within `maxSteps`.
inline bool RestoreLevel(const LevelSave& save, Root& ground, int maxSteps = 200, float step = 0.02f) {
    LevelRestorer restorer(TemplateHooks());
    bool loaded = false;
    Subscription loadedSub = EventBus::AddListener("SaveLoaded", [&](const EventArgs&) { loaded = true; });
    TripHost* host = GameObject::Create("DependencyInjector")->AddComponent<TripHost>();
    host->StartCoroutine(restorer.LoadLevelRoutine(save, &ground));
    for (int i = 0; i < maxSteps && !loaded; ++i) Engine::Step(step);
    if (!loaded) host->StopAllCoroutines();  // the routine must not outlive its restorer
    return loaded;
}

}  // namespace restore_test
