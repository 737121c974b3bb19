/*
 * Copies an object tree and brings the copy to life in its new place. The public overloads lead to
 * Place, which has CopyTree build the copy in the prototypes scene, then names and poses its root
 * and moves it under the parent or into a scene. CopyTree and CopyNode share a map from each
 * source to its copy and a log of the Refs copied on the way, and the Refs are remapped from both
 * before the move. The component path copies the whole object the same way and then picks the
 * matching component by index.
 */
#include "engine/scene/Instantiate.h"

#include <unordered_map>

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/detail/CloneRefLog.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/World.h"

namespace detail {

namespace {
using CopyMap = std::unordered_map<const Object*, Object*>;

// Fills map depth first with object, transform and component pairs. Nothing is remapped here,
// because a Ref may point to a sibling or child that has no copy yet.
GameObject* CopyNode(const GameObject* src, Transform* parent, CopyMap& map, CloneRefLog& log) {
    GameObject* go = GameObject::Create(src->name(), parent);
    go->SetTag(src->tag());
    go->SetLayer(src->layer());
    Transform* t = go->transform();
    const Transform* st = src->transform();
    t->SetLocalScale(st->localScale());
    t->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
    map[src] = go;
    map[st] = t;
    // Index 0 is not cloned. The transform comes with Create and had its values copied by hand
    // above.
    for (int i = 1; i < src->componentCount(); ++i) {
        const Component* c = src->GetComponentAt(i);
        // Only the copy constructors run with the log on: those are the Refs to remap.
        gCloneRefLog = &log;
        Component* copy = c->CloneInto(*go);
        gCloneRefLog = nullptr;
        // A source left out of the map is not remapped, so Refs to it keep pointing at the
        // original.
        if (copy) map[c] = copy;
    }
    for (int i = 0; i < st->childCount(); ++i) {
        const GameObject* child = st->GetChild(i)->gameObject();
        CopyNode(child, t, map, log);
    }
    return go;
}
}  // namespace

GameObject* Lifecycle::CopyTree(GameObject* original) {
    if (original->destroying_) return nullptr;
    World& w = W();
    EnsureScenes();
    SceneData* previous = w.building;
    // New objects go to the prototypes scene, where no hooks run, so the copy sleeps until Place
    // moves it out.
    w.building = w.prototypes;
    CopyMap map;
    CloneRefLog log;
    GameObject* root = CopyNode(original, nullptr, map, log);
    // Restores the saved value rather than null: a template factory may call Instantiate, and what
    // it creates afterwards must still land in prototypes.
    w.building = previous;
    // An empty or stale Ref resolves to null here and stays as it is. For example, with a tree of
    // A and its child B, a Ref to B finds B's copy in the map, while a Ref to an outside object C
    // finds no entry and still points at C.
    for (RefBase* ref : log.refs) {
        if (Object* target = ref->object()) {
            auto it = map.find(target);
            if (it != map.end()) ref->Retarget(it->second);
        }
    }
    // Active flags last, so nothing in the copy wakes before the whole tree is remapped.
    for (const auto& [src, dst] : map) {
        // Transform and component keys fail the dynamic_cast and are skipped. The static_cast
        // holds because CopyNode pairs a GameObject only with a GameObject.
        if (auto* s = dynamic_cast<const GameObject*>(src)) static_cast<GameObject*>(dst)->activeSelf_ = s->activeSelf_;
    }
    return root;
}

Component* InstantiateComponent(Component* original, Transform* parent) {
    if (!original || !original->gameObject()) {
        Debug::LogError("Instantiate: the original component is null");
        return nullptr;
    }
    GameObject* src = original->gameObject();
    // The position is found before copying, while the original's component list is still untouched
    // by any hook the copy runs. A component at index 2 is then fetched from index 2 of the copy.
    const int index = [&] {
        for (int i = 0; i < src->componentCount(); ++i) {
            if (src->GetComponentAt(i) == original) return i;
        }
        return -1;
    }();
    // Held as a Ref because the copy's own hooks may destroy it; the test below then yields
    // nullptr.
    Ref<GameObject> copy = Instantiate(src, parent);
    if (!copy || index < 0) return nullptr;
    return copy->GetComponentAt(index);
}

}  // namespace detail

namespace {

// A null position or rotation means the caller gave none, and the original's world value stands
// in. With neither a position nor keepWorld, the root keeps the local pose CopyNode gave it.
GameObject* Place(GameObject* original, Transform* parent, bool keepWorld, const Vector3* position,
                  const Quaternion* rotation) {
    if (!original) {
        Debug::LogError("Instantiate: the original object is null");
        return nullptr;
    }
    const Vector3 worldPos = position ? *position : original->transform()->position();
    const Quaternion worldRot = rotation ? *rotation : original->transform()->rotation();
    GameObject* copy = detail::Lifecycle::CopyTree(original);
    if (!copy) {
        Debug::LogError("Instantiate: \"" + original->name() + "\" is being destroyed");
        return nullptr;
    }
    copy->SetName(original->name() + "(Clone)");
    if (position || keepWorld) {
        // The pose is set while the copy still sleeps, so its Awake sees where it is.
        Transform* t = copy->transform();
        if (parent) {
            // Expresses the world pose in the parent's space. With an unrotated, unscaled parent
            // at (10,0,0), a world position of (12,0,0) becomes local (2,0,0). Local scale is left
            // alone, so the copy's world size follows the parent's scale.
            t->SetLocalPositionAndRotation(parent->InverseTransformPoint(worldPos),
                                           Quaternion::Inverse(parent->rotation()) * worldRot);
        } else {
            t->SetLocalPositionAndRotation(worldPos, worldRot);
        }
    }
    // Move can wake the copy, and its hooks may destroy it. The handle then gives nullptr where
    // the raw pointer would dangle.
    Ref<GameObject> handle(copy);
    detail::Lifecycle::Move(copy, parent, parent ? nullptr : detail::CreationScene(), false);
    return handle.get();
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent, bool instantiateInWorldSpace) {
    return Place(original, parent, instantiateInWorldSpace, nullptr, nullptr);
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Place(original, parent, true, &position, &rotation);
}

GameObject* Instantiate(std::string_view path, Transform* parent) {
    GameObject* proto = Resources::Load(path);
    // Load has already logged the reason when it returns null, so nothing is logged here.
    return proto ? Place(proto, parent, false, nullptr, nullptr) : nullptr;
}

GameObject* Instantiate(std::string_view path, Transform* parent, const Vector3& position, const Quaternion& rotation) {
    GameObject* proto = Resources::Load(path);
    return proto ? Place(proto, parent, true, &position, &rotation) : nullptr;
}
