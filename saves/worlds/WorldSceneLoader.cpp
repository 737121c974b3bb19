/*
 * Keeps the chosen world, maps world ids to scene names and parses ids from text, and opens a
 * world as two scene loads. LoadWorld makes its checks before it records the choice, so a refused
 * call leaves both the current world and the open scenes as they were. The loads themselves run
 * later, in a coroutine on the host.
 */
#include "saves/worlds/WorldSceneLoader.h"

#include "engine/platform/Debug.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"

namespace {
WorldId gCurrentWorld = WorldId::BigWorld;
}

std::string WorldSceneLoader::CurrentCustomMapId;
std::string WorldSceneLoader::CurrentCustomMapName;

WorldId WorldSceneLoader::CurrentWorld() { return gCurrentWorld; }
void WorldSceneLoader::SetCurrentWorld(WorldId world) { gCurrentWorld = world; }

const std::array<std::string_view, 6>& WorldSceneLoader::SceneNames() {
    // Indexed by WorldId value, so the order must follow the enum: 3 (RainyWorld) gives "F_Rainy",
    // 4 (Undefined) gives "".
    static constexpr std::array<std::string_view, 6> kNames = {"BigWorld", "SpaceWorld", "StudioLight",
                                                               "F_Rainy",  "",           "CustomWorld"};
    return kNames;
}

std::string_view WorldSceneLoader::SceneName(WorldId world) {
    // A negative id becomes a huge size_t, so the single test below catches values off either end.
    const auto index = static_cast<size_t>(world);
    return index < SceneNames().size() ? SceneNames()[index] : std::string_view();
}

WorldId WorldSceneLoader::ParseWorld(std::string_view text) {
    // Compares world names, not scene names: "RainyWorld" is found, "F_Rainy" gives Undefined. The
    // loop ends at CustomWorld, so a later enumerator would need a new bound.
    for (int i = 0; i <= static_cast<int>(WorldId::CustomWorld); ++i) {
        const auto id = static_cast<WorldId>(i);
        if (WorldIdName(id) == text) return id;
    }
    return WorldId::Undefined;
}

bool WorldSceneLoader::LoadWorld(WorldId world, Behaviour* host) {
    const std::string_view scene = SceneName(world);
    // The core scene alone is no playable level: refuse before it replaces what is open.
    if (scene.empty()) {
        Debug::LogError("cannot load world " + std::string(WorldIdName(world)) + ": it has no scene");
        return false;
    }
    if (!SceneManager::HasScene(kCoreScene) || !SceneManager::HasScene(scene)) {
        Debug::LogError("cannot load world " + std::string(WorldIdName(world)) + ": scene not registered");
        return false;
    }
    if (host == nullptr) {
        Debug::LogError("cannot load world: no host component");
        return false;
    }
    SetCurrentWorld(world);
    // True means the routine was started, not that the world is already open.
    return static_cast<bool>(host->StartCoroutine(LoadWorldRoutine(world)));
}

bool WorldSceneLoader::LoadCurrentWorld(Behaviour* host) { return LoadWorld(CurrentWorld(), host); }

Routine WorldSceneLoader::LoadWorldRoutine(WorldId world) {
    const std::string scene(SceneName(world));
    co_await WaitForEndOfFrame{};
    // Both loads run in this order once the frame ends; the first replaces every open scene.
    SceneManager::LoadScene(kCoreScene, LoadSceneMode::Single);
    // Additive, because a Single load here would close the core scene again.
    SceneManager::LoadScene(scene, LoadSceneMode::Additive);
}
