/*
 * Registers the scene builders for the core scene and the worlds, and keeps the named parts that
 * other code adds to them. The builders read the part lists when a scene is built, so parts added
 * after RegisterAll still count if they come before the load. A world scene stands its description
 * first, then runs the world parts, then creates the object that announces the map. The custom
 * world reads its description from a package file, and two map ids can fall back on built-in
 * tables.
 */
#include "saves/worlds/WorldScenes.h"

#include <utility>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "saves/worlds/detail/MapLoadedSignal.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/scene/SceneManager.h"
#include "saves/SaveManager.h"
#include "saves/worlds/WorldBuilder.h"
#include "saves/worlds/WorldSceneLoader.h"

namespace {

using WorldPart = std::function<void(std::string_view)>;
// Vectors rather than maps, because the order of adding is the order of building.
struct Parts {
    std::vector<std::pair<std::string, std::function<void()>>> core;
    std::vector<std::pair<std::string, WorldPart>> world;
};

// An engine reset forgets the registered scenes, and with them the parts a composition gave them:
// a later composition starts without the parts of an earlier one.
Parts& Content() {
    static Parts parts;
    // Statics are destroyed in reverse order, so the token goes before the parts its hook clears.
    static const CallbackToken reset = Engine::AddResetHook([] { parts = {}; });
    return parts;
}
std::vector<std::pair<std::string, std::function<void()>>>& CoreContent() { return Content().core; }
std::vector<std::pair<std::string, WorldPart>>& WorldContent() { return Content().world; }

template <class Parts, class F>
void AddNamed(Parts& parts, std::string name, F build) {
    for (auto& part : parts) {
        // A name added again replaces the builder but keeps its place: A, B, then a new A builds
        // the new A first, then B.
        if (part.first == name) {
            part.second = std::move(build);
            return;
        }
    }
    parts.emplace_back(std::move(name), std::move(build));
}

// A custom map's package: "paid" holds the rainy world, "maps" the rest; only a plain folder name
// is looked up.
std::optional<WorldDescription> CustomDescription(const std::string& id, std::string* error) {
    std::optional<WorldDescription> world;
    const std::string folder = id == "RainyWorld" ? "paid" : "maps";
    const auto path = Files::SafeJoin(Application::persistentDataPath() + "/" + folder,
                                      id + "/" + Application::platform() + "/scene");
    // An empty id, or one with a separator such as "a/b" that would lead into a nested folder,
    // never reaches the file and falls through to the lookups below.
    if (path && !id.empty() && id.find_first_of("/\\") == std::string::npos && Files::IsFile(*path)) {
        // Filled by whichever step fails, reading or parsing, so one log line serves both.
        std::string why;
        if (auto text = Files::ReadAllText(*path, &why)) world = WorldDescription::FromJson(*text, &why);
        if (!world) Debug::LogError("map " + id + ": " + why);
    }
    // Also reached when the file exists but could not be read or parsed, so the two ids below
    // still open then.
    if (!world) {
        const WorldDescription* builtIn = id == "SpaceWorld"   ? WorldDescription::BuiltIn("SpaceWorld")
                                          : id == "RainyWorld" ? WorldDescription::BuiltIn("F_Rainy")
                                                               : nullptr;
        if (builtIn) world = *builtIn;
    }
    if (!world && error) *error = "custom map not found: " + id;
    return world;
}

void Stand(const WorldDescription& world, std::string_view scene) {
    WorldBuilder::Build(world);
    // The list is walked while builders run, so a builder must not add world parts: growing the
    // vector would invalidate this loop.
    for (auto& [name, build] : WorldContent()) build(scene);
    WorldScenes::AnnounceMapLoaded();
}

}  // namespace

void WorldScenes::AnnounceMapLoaded() { GameObject::Create("MapLoaded")->AddComponent<detail::MapLoadedSignal>(); }

void WorldScenes::AddCoreContent(std::string name, std::function<void()> build) {
    AddNamed(CoreContent(), std::move(name), std::move(build));
}

void WorldScenes::AddWorldContent(std::string name, std::function<void(std::string_view scene)> build) {
    AddNamed(WorldContent(), std::move(name), std::move(build));
}

std::optional<WorldDescription> WorldScenes::DescriptionOf(WorldId world, std::string* error) {
    // The id comes from the save service, not from WorldSceneLoader's own CurrentCustomMapId.
    if (world == WorldId::CustomWorld) return CustomDescription(SaveManager::Instance().CurrentCustomMapId, error);
    const std::string_view scene = WorldSceneLoader::SceneName(world);
    // Returns a copy, so a caller may change it without touching the shared table.
    if (const WorldDescription* builtIn = scene.empty() ? nullptr : WorldDescription::BuiltIn(scene)) return *builtIn;
    if (error) *error = "world " + std::string(WorldIdName(world)) + " has no scene";
    return std::nullopt;
}

bool WorldScenes::BuildWorld(WorldId world) {
    std::string error;
    const std::optional<WorldDescription> description = DescriptionOf(world, &error);
    // Nothing is built and "MapLoaded" is not announced in this case. The log gets the exact
    // reason, while for a custom map the reported message names just the id.
    if (!description) {
        Debug::LogError(error);
        const std::string id = SaveManager::Instance().CurrentCustomMapId;
        SaveManager::ReportError(world == WorldId::CustomWorld ? "Map " + id + " cannot be opened" : error);
        return false;
    }
    // Parts receive the scene name, so for RainyWorld they see "F_Rainy".
    Stand(*description, WorldSceneLoader::SceneName(world));
    return true;
}

bool WorldScenes::BuildCustomWorld() { return BuildWorld(WorldId::CustomWorld); }

void WorldScenes::RegisterAll() {
    SceneManager::RegisterScene(std::string(WorldSceneLoader::kCoreScene), [] {
        for (auto& [name, build] : CoreContent()) build();
    });
    for (const char* scene : {"BigWorld", "SpaceWorld", "StudioLight", "F_Rainy"}) {
        SceneManager::RegisterScene(scene, [name = std::string(scene)] {
            // BuiltIn's result is used without a null check, so each name in the list above needs
            // a table of the same name in MakeBuiltIns.
            Stand(*WorldDescription::BuiltIn(name), name);
        });
    }
    SceneManager::RegisterScene("CustomWorld", [] { BuildCustomWorld(); });
}
