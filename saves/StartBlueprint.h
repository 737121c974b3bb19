#pragma once

#include <string_view>

// The starter car a new level gets: a blueprint text (saves/data/StartBlueprint.json), which
// tools/StartBlueprint.cpp builds with the game's own model.
struct StartBlueprint {
    static const std::string_view Car;
};
