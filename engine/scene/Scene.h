#pragma once
#include <string>
#include <vector>

class GameObject;
namespace detail {
struct SceneData;
}

// Value handle to a loaded (or once loaded) scene. A handle to an unloaded scene stays safe:
// IsValid() and isLoaded() turn false and it has no roots.
class Scene {
public:
    Scene() = default;

    bool IsValid() const;
    bool isLoaded() const;
    const std::string& name() const;  // "" when not valid
    int handle() const { return handle_; }
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene&) const = default;

    // Internal.
    explicit Scene(int handle) : handle_(handle) {}
    detail::SceneData* data() const;

private:
    int handle_ = 0;
};
