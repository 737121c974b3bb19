/*
 * Keeps the scene layer's shared World and its list of scenes. CreationScene calls EnsureScenes
 * first, so a new root has a scene to go to even before one is loaded.
 */
#include "engine/scene/detail/World.h"

#include "engine/scene/GameObject.h"

namespace detail {

World& W() {
    static World* world = new World();  // objects are not torn down at exit
    return *world;
}

SceneData* NewScene(std::string name, SceneKind kind) {
    World& w = W();
    auto scene = std::make_unique<SceneData>();
    scene->handle = w.nextSceneHandle++;
    scene->name = std::move(name);
    scene->kind = kind;
    // Prototypes are never live on creation, so objects put there do not awake.
    scene->live = kind != SceneKind::Prototypes;
    SceneData* raw = scene.get();
    w.scenes.push_back(std::move(scene));
    return raw;
}

void EnsureScenes() {
    World& w = W();
    if (!w.dontDestroy) w.dontDestroy = NewScene("DontDestroyOnLoad", SceneKind::DontDestroyOnLoad);
    if (!w.prototypes) w.prototypes = NewScene("Prototypes", SceneKind::Prototypes);
    if (!w.active) w.active = NewScene("Untitled", SceneKind::Normal);
}

SceneData* FindScene(int handle) {
    // Handles start at 1, so 0 stands for no scene.
    if (handle == 0) return nullptr;
    for (auto& s : W().scenes) {
        if (s->handle == handle) return s.get();
    }
    return nullptr;
}

SceneData* CreationScene() {
    EnsureScenes();
    World& w = W();
    // A scene being built takes precedence over the active one.
    return w.building ? w.building : w.active;
}

}  // namespace detail
