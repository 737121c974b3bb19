#pragma once
#include <string_view>

// The player's data files, built into the program (player/data/).
struct PlayerData {
    static const std::string_view InputBindings;  // InputBindings.json: keys and axes of the named actions
    static const std::string_view Characters;     // Characters.json: the ordered character catalogue
};
