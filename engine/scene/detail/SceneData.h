#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;

namespace detail {

enum class SceneKind { Normal, DontDestroyOnLoad, Prototypes };

// A scene owns its root objects (each owns its children).
struct SceneData {
    int handle = 0;
    std::string name;
    SceneKind kind = SceneKind::Normal;
    std::vector<std::unique_ptr<GameObject>> roots;
    // Objects may be active in the hierarchy only in a live scene: false while a builder runs
    // and always for the prototype store.
    bool live = false;
};

}  // namespace detail
