#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/Instantiate.h"

class GameObject;

// Templates by path ("Prefabs/Items/Lamp"). A factory builds the template once, on first use,
// into a hidden prototype: its objects are in no loaded scene, never active and never found;
// its components are constructed but run no hooks. Instantiate copies the prototype.
class Resources {
public:
    // Returns the template's root object, built with GameObject::Create.
    using Factory = std::function<GameObject*()>;

    // Registers (or replaces, dropping an already built prototype) the template at path.
    static void Register(std::string path, Factory factory);
    static bool IsRegistered(std::string_view path);
    // The prototype, built on first call; nullptr with a logged error when the path is not
    // registered or its factory returns no object.
    static GameObject* Load(std::string_view path);
    // Drops every registration and prototype (Engine::Reset).
    static void Clear();
};
