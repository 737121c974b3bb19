#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "saves/worlds/WorldDescription.h"
#include "saves/worlds/WorldId.h"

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

    // Adds a part of every world scene, built after the world's ground, spawn point, sun and sky and
    // before "MapLoaded"; it gets the scene name ("BigWorld", ..., "CustomWorld"). Same order rule.
    static void AddWorldContent(std::string name, std::function<void(std::string_view scene)> build);

    // What the scene of `world` builds: a built-in world's table, or for CustomWorld the package of
    // the save service's custom map id (as BuildCustomWorld reads it). Nothing for Undefined or a
    // map that cannot be opened; `error` says why.
    static std::optional<WorldDescription> DescriptionOf(WorldId world, std::string* error = nullptr);

    // Builds the world's scene content into the scene being built: ground, spawn point, sun, sky,
    // the world parts, then "MapLoaded". False (logged, "NewErrorMessage") when it has none.
    static bool BuildWorld(WorldId world);

    // The "CustomWorld" scene: the map package of the save service's current custom map id (folder
    // "paid" for "RainyWorld", else "maps"; file <id>/<platform>/scene, a world description); a
    // built-in world stands in for "SpaceWorld" and "RainyWorld" packages without that file.
    // Dispatches "MapLoaded" once the map stands. False (logged, "NewErrorMessage") when there is none.
    static bool BuildCustomWorld();
};
