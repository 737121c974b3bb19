#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/Routine.h"
#include "saves/worlds/WorldId.h"

class Behaviour;

// Names the worlds, remembers the chosen one and opens it: the core scene "LevelCore" alone, then the
// world's own scene added on top. Static state for the whole run.
class WorldSceneLoader {
public:
    static constexpr std::string_view kCoreScene = "LevelCore";

    static WorldId CurrentWorld();
    static void SetCurrentWorld(WorldId world);
    // The custom map chosen in a menu (with CurrentWorld = CustomWorld).
    static std::string CurrentCustomMapId;
    static std::string CurrentCustomMapName;

    // Scene name per WorldId value; "" for Undefined.
    static const std::array<std::string_view, 6>& SceneNames();
    static std::string_view SceneName(WorldId world);

    // Sets CurrentWorld and opens it from a routine on `host`. Undefined (no scene of its own) and
    // worlds without a registered scene are refused before anything is unloaded: false, logged.
    static bool LoadWorld(WorldId world, Behaviour* host);
    static bool LoadCurrentWorld(Behaviour* host);
    // The world whose name equals the text exactly; Undefined when none does.
    static WorldId ParseWorld(std::string_view text);

private:
    static Routine LoadWorldRoutine(WorldId world);
};
