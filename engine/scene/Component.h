#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;
class Collision;
class Collider;
struct ControllerColliderHit;
namespace detail {
struct Lifecycle;
}

// A part of a GameObject. The engine calls the hooks below:
// Awake once when the object is first active in the hierarchy (even if the component is disabled),
// OnEnable / OnDisable as it becomes live / stops being live (active object and enabled),
// Start once before its first FixedUpdate/Update/LateUpdate, the per-frame hooks while live,
// OnDestroy when destroyed (only if Awake ran). The constructor runs before the component is
// attached: do set-up that needs gameObject() in Awake.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    // A component's name and tag are its object's.
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Raised by engine_physics after a fixed step (Collision and Collider are defined there).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Raised by a CharacterController's Move on the components of its object, once per contact.
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    // Internal: which hooks this component's type overrides (detail::kHook* bits), fixed when it is
    // added. Engine modules use it to skip components, and objects, that receive nothing.
    std::uint16_t hookMask() const { return hooks_; }

    // Adds a copy of this component (by its copy constructor) to target and returns it.
    // AddComponent<T> records T's copy, so component types need not override this.
    virtual Component* CloneInto(GameObject& target) const;

protected:
    Component() = default;
    // A copy belongs to no object yet and has run no hooks; it keeps the enabled flag.
    Component(const Component& other);

    // Behaviour's enabled flag lives here so the engine can test it without a cast.
    bool enabled_ = true;

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;
    friend struct detail::Lifecycle;
    using CloneFn = Component* (*)(const Component&, GameObject&);

    GameObject* gameObject_ = nullptr;
    CloneFn clone_ = nullptr;
    std::uint16_t hooks_ = 0;  // which hooks the type overrides (detail::kHook*)
    bool isTransform_ = false;
    bool awoken_ = false;
    bool live_ = false;       // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
    std::int32_t dispatchIndex_[3] = {-1, -1, -1};
};

namespace detail {
enum : std::uint16_t {
    kHookFixedUpdate = 1 << 0,
    kHookUpdate = 1 << 1,
    kHookLateUpdate = 1 << 2,
    kHookCollisionEnter = 1 << 3,
    kHookCollisionStay = 1 << 4,
    kHookCollisionExit = 1 << 5,
    kHookTriggerEnter = 1 << 6,
    kHookTriggerStay = 1 << 7,
    kHookTriggerExit = 1 << 8,
    kHookControllerColliderHit = 1 << 9,
    kHookCollisionAny = kHookCollisionEnter | kHookCollisionStay | kHookCollisionExit,
    kHookTriggerAny = kHookTriggerEnter | kHookTriggerStay | kHookTriggerExit,
    kHookContactAny = kHookCollisionAny | kHookTriggerAny | kHookControllerColliderHit,
};

// A type gets a call only if it overrides the hook; an override we cannot name (private, or
// ambiguous between bases) counts as one.
#define BRICKMOR_DETAIL_OVERRIDES(hook, Signature)                                        \
    template <class T>                                                                    \
    constexpr bool Overrides##hook() {                                                    \
        if constexpr (requires { &T::hook; }) {                                           \
            return !std::is_same_v<decltype(&T::hook), Signature>;                        \
        } else {                                                                          \
            return true;                                                                  \
        }                                                                                 \
    }
BRICKMOR_DETAIL_OVERRIDES(FixedUpdate, void (Component::*)())
BRICKMOR_DETAIL_OVERRIDES(Update, void (Component::*)())
BRICKMOR_DETAIL_OVERRIDES(LateUpdate, void (Component::*)())
BRICKMOR_DETAIL_OVERRIDES(OnCollisionEnter, void (Component::*)(const Collision&))
BRICKMOR_DETAIL_OVERRIDES(OnCollisionStay, void (Component::*)(const Collision&))
BRICKMOR_DETAIL_OVERRIDES(OnCollisionExit, void (Component::*)(const Collision&))
BRICKMOR_DETAIL_OVERRIDES(OnTriggerEnter, void (Component::*)(Collider&))
BRICKMOR_DETAIL_OVERRIDES(OnTriggerStay, void (Component::*)(Collider&))
BRICKMOR_DETAIL_OVERRIDES(OnTriggerExit, void (Component::*)(Collider&))
BRICKMOR_DETAIL_OVERRIDES(OnControllerColliderHit, void (Component::*)(const ControllerColliderHit&))
#undef BRICKMOR_DETAIL_OVERRIDES

template <class T>
constexpr std::uint16_t HookMaskOf() {
    return (OverridesFixedUpdate<T>() ? kHookFixedUpdate : 0) | (OverridesUpdate<T>() ? kHookUpdate : 0) |
           (OverridesLateUpdate<T>() ? kHookLateUpdate : 0) |
           (OverridesOnCollisionEnter<T>() ? kHookCollisionEnter : 0) |
           (OverridesOnCollisionStay<T>() ? kHookCollisionStay : 0) |
           (OverridesOnCollisionExit<T>() ? kHookCollisionExit : 0) |
           (OverridesOnTriggerEnter<T>() ? kHookTriggerEnter : 0) |
           (OverridesOnTriggerStay<T>() ? kHookTriggerStay : 0) |
           (OverridesOnTriggerExit<T>() ? kHookTriggerExit : 0) |
           (OverridesOnControllerColliderHit<T>() ? kHookControllerColliderHit : 0);
}
}  // namespace detail

#include "engine/scene/GameObject.h"
