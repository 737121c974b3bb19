#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace detail {
struct SceneData;
struct Lifecycle;
template <class T>
Component* CloneAs(const Component& src, GameObject& target);
}  // namespace detail

// A node of a scene: name, tag, layer, active flag, a Transform (always present, component 0),
// other components and children. Owned by its scene (roots) or by its parent; game code holds
// Ref<GameObject>. Created with GameObject::Create; destroyed with Destroy / DestroyImmediate.
class GameObject final : public Object {
public:
    // Creates an active object under parent (nullptr: a root of the scene being built, else of the
    // active scene). Awake/OnEnable of its components run as they are added when it is active.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene scene() const;

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    // 0..31; see LayerMask for names. Out-of-range values are refused with an error.
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Internal: a counter that moves whenever any object's layer changes (physics polls layers by it).
    static std::uint64_t layerChangeStamp();

    void SetActive(bool active);
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }

    // Constructs T in place; Awake and OnEnable run before this returns when the object is active.
    // Returns nullptr if T cannot be added (a second Transform) or destroyed itself in Awake.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // Self first, then children depth-first in sibling order; inactive objects only on request.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each parent up to the root.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* GetComponentAt(int index) const;
    // Internal: the union of its components' Component::hookMask() (components being destroyed
    // count until they are gone). hookMaskStamp() moves whenever any object's union changes in
    // its contact bits (detail::kHookContactAny), so a module caching who receives contacts knows
    // when to look again.
    std::uint16_t hookMask() const { return hookMask_; }
    static std::uint64_t hookMaskStamp();

    // Lookups over the loaded scenes, active objects only. Find takes a name or a path "a/b/c"
    // ("/a/b" = from a root).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Internal: calls visit on each component of this object and its descendants (pre-order) until
    // visit returns true. `upward` walks self and parents instead.
    using ComponentVisitor = std::function<bool(Component&)>;
    void VisitComponents(bool includeInactive, bool descendants, const ComponentVisitor& visit) const;
    static void VisitAllComponents(bool includeInactive, const ComponentVisitor& visit);
    void VisitParentComponents(bool includeInactive, const ComponentVisitor& visit) const;

private:
    friend class Transform;
    friend struct detail::Lifecycle;
    template <class T>
    friend Component* detail::CloneAs(const Component& src, GameObject& target);

    explicit GameObject(std::string name);
    Component* Attach(std::unique_ptr<Component> component, std::uint16_t hooks, Component::CloneFn clone);
    void RecomputeHookMask();
    Component* AttachCopy(std::unique_ptr<Component> copy, const Component& original);
    static void LogAddTransformError();

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
    std::vector<std::unique_ptr<GameObject>> children_;   // sibling order
    detail::SceneData* scene_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::uint16_t hookMask_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
};

namespace detail {
template <class T>
Component* CloneAs(const Component& src, GameObject& target) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return target.AttachCopy(std::make_unique<T>(static_cast<const T&>(src)), src);
    } else {
        return nullptr;  // Instantiate logs that this type cannot be copied
    }
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    if constexpr (std::is_same_v<T, Transform>) {
        LogAddTransformError();
        return nullptr;
    } else {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Ref<Component> handle(static_cast<Component*>(raw));
        Attach(std::move(owned), detail::HookMaskOf<T>(), &detail::CloneAs<T>);
        return handle ? raw : nullptr;
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if constexpr (std::is_final_v<T>) {
            // A final class is only itself: the type compare is much cheaper than a failing cast.
            if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->destroying_) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents(includeInactive, true, [&](Component& c) { return (found = dynamic_cast<T*>(&c)) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitComponents(includeInactive, true, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        return false;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    T* found = nullptr;
    VisitParentComponents(includeInactive, [&](Component& c) { return (found = dynamic_cast<T*>(&c)) != nullptr; });
    return found;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    VisitAllComponents(includeInactive, [&](Component& c) { return (found = dynamic_cast<T*>(&c)) != nullptr; });
    return found;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    VisitAllComponents(includeInactive, [&](Component& c) {
        if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
        return false;
    });
    return out;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return gameObject_->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}

#include "engine/scene/Transform.h"
