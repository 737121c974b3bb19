#pragma once
#include <string_view>
#include <type_traits>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameObject;
class Component;
class Transform;

// Copies a live object tree: each object with its name, tag, layer, active flag and local pose,
// each component by its own copy constructor. Refs in the copy that point into the original tree
// are pointed at the matching copies; Refs to anything else stay. The copy's Awake/OnEnable run
// after the whole tree is built and remapped. Returns nullptr (logged) for nullptr or a destroyed
// or destroying original.
// Without a position the copy keeps the original's local pose under `parent`
// (instantiateInWorldSpace keeps its world pose instead).
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool instantiateInWorldSpace = false);
// The copy's world pose is (position, rotation).
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Copies the template registered at path (Resources); nullptr with a logged error when unknown.
GameObject* Instantiate(std::string_view path, Transform* parent = nullptr);
GameObject* Instantiate(std::string_view path, Transform* parent, const Vector3& position, const Quaternion& rotation);

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent);
}
// Copies the component's whole object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(T* original, Transform* parent = nullptr) {
    return static_cast<T*>(detail::InstantiateComponent(original, parent));
}
