/*
 * Maps paths to factories and to the prototypes built from them. Load runs a factory on first use,
 * with new objects directed into the prototypes scene, and keeps the result for later calls.
 * Register and Clear destroy a prototype that is already built.
 */
#include "engine/scene/Resources.h"

#include <exception>
#include <map>

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/detail/World.h"

namespace {

// The prototype is a weak handle, so if it gets destroyed the next Load builds it again.
struct Entry {
    Resources::Factory factory;
    Ref<GameObject> prototype;
    bool building = false;
};

// The transparent std::less<> lets find take a string_view without making a std::string.
std::map<std::string, Entry, std::less<>>& Registry() {
    static auto* registry = new std::map<std::string, Entry, std::less<>>();
    return *registry;
}

}  // namespace

void Resources::Register(std::string path, Factory factory) {
    Entry& e = Registry()[std::move(path)];
    if (GameObject* old = e.prototype.get()) DestroyImmediate(old);
    e.factory = std::move(factory);
    e.prototype = nullptr;
}

bool Resources::IsRegistered(std::string_view path) { return Registry().find(path) != Registry().end(); }

GameObject* Resources::Load(std::string_view path) {
    auto it = Registry().find(path);
    if (it == Registry().end() || !it->second.factory) {
        Debug::LogError("Resources.Load: no template is registered at \"" + std::string(path) + "\"");
        return nullptr;
    }
    Entry& entry = it->second;
    if (GameObject* proto = entry.prototype.get()) return proto;
    // If A's factory loads B and B's factory loads A, the second Load of A stops here instead of
    // recursing without end.
    if (entry.building) {
        Debug::LogError("Resources.Load: the template \"" + std::string(path) + "\" needs itself to be built");
        return nullptr;
    }
    detail::World& w = detail::W();
    detail::EnsureScenes();
    detail::SceneData* previous = w.building;
    w.building = w.prototypes;
    entry.building = true;
    GameObject* root = nullptr;
    // Calling a local copy keeps the function alive even if it replaces or clears its own entry
    // while running.
    const Factory factory = entry.factory;  // the factory may register templates
    try {
        root = factory();
    } catch (const std::exception& e) {
        Debug::LogException(e);
        root = nullptr;
    }
    w.building = previous;
    // The factory may have called Clear, which would leave it and entry dangling, so the path is
    // looked up afresh.
    auto again = Registry().find(path);
    if (again == Registry().end()) return nullptr;
    again->second.building = false;
    if (!root) {
        Debug::LogError("Resources.Load: the factory of \"" + std::string(path) + "\" built no object");
        return nullptr;
    }
    // Otherwise an object from a loaded scene could be kept as the template, and Register or Clear
    // would later destroy it.
    if (root->scene().data() != w.prototypes) {
        Debug::LogError("Resources.Load: the factory of \"" + std::string(path) +
                        "\" must return an object it created (GameObject::Create without a live parent)");
        return nullptr;
    }
    again->second.prototype = root;
    return root;
}

void Resources::Clear() {
    for (auto& [path, e] : Registry()) {
        if (GameObject* proto = e.prototype.get()) DestroyImmediate(proto);
    }
    Registry().clear();
}
