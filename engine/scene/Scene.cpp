/*
 * Resolves an integer handle to its SceneData afresh in each query, so a Scene value can outlive
 * the scene it names. When the lookup finds nothing, the queries give false, zero or an empty
 * result.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/detail/SceneData.h"
#include "engine/scene/detail/World.h"

detail::SceneData* Scene::data() const { return detail::FindScene(handle_); }

bool Scene::IsValid() const { return data() != nullptr; }

bool Scene::isLoaded() const {
    const detail::SceneData* d = data();
    return d && d->live;
}

const std::string& Scene::name() const {
    // Static because name() returns a reference, which must outlive the call.
    static const std::string kEmpty;
    const detail::SceneData* d = data();
    return d ? d->name : kEmpty;
}

int Scene::rootCount() const {
    const detail::SceneData* d = data();
    return d ? static_cast<int>(d->roots.size()) : 0;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (const detail::SceneData* d = data()) {
        for (const auto& r : d->roots) out.push_back(r.get());
    }
    return out;
}
