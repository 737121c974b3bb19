#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/SceneData.h"

class Component;

namespace detail {

// Everything the scene layer keeps between calls (main thread only).
struct World {
    std::vector<std::unique_ptr<SceneData>> scenes;  // loaded, in load order (special ones included)
    int nextSceneHandle = 1;
    SceneData* active = nullptr;
    SceneData* dontDestroy = nullptr;
    SceneData* prototypes = nullptr;
    SceneData* building = nullptr;  // GameObject::Create target while a builder or factory runs

    DispatchList lists[3];
    std::vector<Ref<Component>> pendingStart;
    std::vector<PendingDestroy> pendingDestroy;
    bool inFrame = false;
};

World& W();
// Makes sure the default scene and the special scenes exist.
void EnsureScenes();
SceneData* NewScene(std::string name, SceneKind kind);
SceneData* FindScene(int handle);
// Where a new root object goes.
SceneData* CreationScene();

}  // namespace detail
