#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"

class Component;
class GameObject;
class Transform;

namespace detail {
struct SceneData;

enum class DispatchKind : int { Fixed = 0, Update = 1, Late = 2 };

// The per-frame call lists. Entries removed while a list runs become holes (compacted before the
// next run); entries added while it runs wait for the next run.
struct DispatchList {
    std::vector<Component*> items;
    int iterating = 0;
    std::size_t holes = 0;
};

struct PendingDestroy {
    RefBase target;
    double due = 0.0;
};

// Object/component state changes that run hooks. Every walk that calls user code works on a
// snapshot of handles and re-checks each one, so hooks may create, destroy, (de)activate or
// reparent anything.
struct Lifecycle {
    // Brings a component's hook state in line with its object and flags (Awake, OnEnable, OnDisable).
    static void Refresh(Component* c);
    // Recomputes activeInHierarchy below go after its activeSelf, parent or scene changed.
    static void UpdateActive(GameObject* go);
    // Sets activeInHierarchy below go without running hooks; appends the objects that changed.
    static void FlipActive(GameObject* go, std::vector<GameObject*>& changed);
    // Wakes a scene whose `live` flag was just set.
    static void ActivateScene(SceneData* scene);
    static void DestroyObjectNow(GameObject* go);
    static void DestroyComponentNow(Component* c);
    static void RefreshAll(const std::vector<GameObject*>& objects);
    static void SetDispatchIndex(Component* c, int kind, std::int32_t index);
    static void FlushStarts();
    static void RunDispatch(DispatchKind kind);
    static void RemoveDispatch(Component* c);
    static void QueueDestroy(Object* obj, float delay);
    static void ProcessDestroys(bool all);

    // Ownership moves. Detach returns the owning pointer (from its parent or scene roots).
    static std::unique_ptr<GameObject> Detach(GameObject* go);
    // Makes go a child of parent (appended), or a root of scene when parent is nullptr.
    static void Attach(std::unique_ptr<GameObject> go, Transform* parent, SceneData* scene);
    static void SetSceneRecursive(GameObject* go, SceneData* scene);
    // Moves go (keeping world pose if asked), then updates activity.
    static void Move(GameObject* go, Transform* parent, SceneData* scene, bool worldPositionStays);
    // Copies original's tree into the prototype store (not live), Refs remapped; nullptr if it
    // cannot be copied.
    static GameObject* CopyTree(GameObject* original);
    // go's subtree in pre-order.
    static void CollectSubtree(GameObject* go, std::vector<GameObject*>& out);
};

}  // namespace detail
