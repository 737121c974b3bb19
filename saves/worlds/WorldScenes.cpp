#include "saves/worlds/WorldScenes.h"

#include <utility>
#include <vector>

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

std::vector<std::pair<std::string, std::function<void()>>>& CoreContent() {
    static std::vector<std::pair<std::string, std::function<void()>>> parts;
    return parts;
}

}  // namespace

void WorldScenes::AnnounceMapLoaded() { GameObject::Create("MapLoaded")->AddComponent<detail::MapLoadedSignal>(); }

void WorldScenes::AddCoreContent(std::string name, std::function<void()> build) {
    for (auto& part : CoreContent()) {
        if (part.first == name) {
            part.second = std::move(build);
            return;
        }
    }
    CoreContent().emplace_back(std::move(name), std::move(build));
}

bool WorldScenes::BuildCustomWorld() {
    const std::string id = SaveManager::Instance().CurrentCustomMapId;
    const std::string folder = id == "RainyWorld" ? "paid" : "maps";
    std::optional<WorldDescription> world;
    const auto path = Files::SafeJoin(Application::persistentDataPath() + "/" + folder,
                                      id + "/" + Application::platform() + "/scene");
    if (path && id.find_first_of("/\\") == std::string::npos && Files::IsFile(*path)) {
        std::string error;
        if (auto text = Files::ReadAllText(*path, &error)) world = WorldDescription::FromJson(*text, &error);
        if (!world) Debug::LogError("map " + id + ": " + error);
    }
    if (!world) {
        const WorldDescription* builtIn = id == "SpaceWorld"   ? WorldDescription::BuiltIn("SpaceWorld")
                                          : id == "RainyWorld" ? WorldDescription::BuiltIn("F_Rainy")
                                                               : nullptr;
        if (builtIn) world = *builtIn;
    }
    if (!world) {
        Debug::LogError("custom map not found: " + id);
        SaveManager::ReportError("Map " + id + " cannot be opened");
        return false;
    }
    WorldBuilder::Build(*world);
    AnnounceMapLoaded();
    return true;
}

void WorldScenes::RegisterAll() {
    SceneManager::RegisterScene(std::string(WorldSceneLoader::kCoreScene), [] {
        for (auto& [name, build] : CoreContent()) build();
    });
    for (const char* scene : {"BigWorld", "SpaceWorld", "StudioLight", "F_Rainy"}) {
        SceneManager::RegisterScene(scene, [name = std::string(scene)] {
            WorldBuilder::Build(*WorldDescription::BuiltIn(name));
            AnnounceMapLoaded();
        });
    }
    SceneManager::RegisterScene("CustomWorld", [] { BuildCustomWorld(); });
}
