#pragma once

#include <functional>
#include <string>

// Registers the scene builders: "LevelCore" (whatever the build mode needs, contributed by the
// subsystems that own it) and one scene per world ("BigWorld", "SpaceWorld", "StudioLight",
// "F_Rainy", "CustomWorld"); each world announces "MapLoaded" once it stands.
class WorldScenes {
public:
    static void RegisterAll();

    // Announces "MapLoaded" once the objects made so far have woken (a world scene ends with it).
    static void AnnounceMapLoaded();

    // Adds a part of the core scene; parts are built in the order they were added.
    static void AddCoreContent(std::string name, std::function<void()> build);

    // The "CustomWorld" scene: the map package of the save service's current custom map id (folder
    // "paid" for "RainyWorld", else "maps"; file <id>/<platform>/scene, a world description); a
    // built-in world stands in for "SpaceWorld" and "RainyWorld" packages without that file.
    // Dispatches "MapLoaded" once the map stands. False (logged, "NewErrorMessage") when there is none.
    static bool BuildCustomWorld();
};
