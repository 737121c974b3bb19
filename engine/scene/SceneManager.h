#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/CallbackToken.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/LoadSceneMode.h"
#include "engine/scene/Scene.h"

// Scenes are builders registered by name. A builder creates the scene's objects with
// GameObject::Create (they land in the scene being built); they become active, with Awake and
// OnEnable in hierarchy order, once the builder returns.
// A load asked for inside a frame happens at the end of that frame; outside a frame, at once.
class SceneManager {
public:
    using Builder = std::function<void(Scene)>;

    static void RegisterScene(std::string name, Builder builder);
    template <class F>
        requires std::is_invocable_v<F&> && (!std::is_invocable_v<F&, Scene>)
    static void RegisterScene(std::string name, F builder) {
        RegisterScene(std::move(name), Builder([b = std::move(builder)](Scene) mutable { b(); }));
    }
    static bool HasScene(std::string_view name);

    // false (logged) for an unregistered name.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // An operation that is already done (progress 1, no scene) for an unregistered name (logged).
    static AsyncOperation LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects and unloads it (deferred inside a frame). The last loaded scene
    // cannot be unloaded.
    static bool UnloadScene(Scene scene);

    static Scene GetActiveScene();
    // New objects without a parent go to the active scene. false for a scene that is not loaded.
    static bool SetActiveScene(Scene scene);
    static int sceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);

    // Called after a scene finished loading and its objects woke up.
    [[nodiscard]] static CallbackToken AddSceneLoaded(std::function<void(Scene, LoadSceneMode)> callback);
};
