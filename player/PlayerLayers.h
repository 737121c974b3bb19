#pragma once
#include <array>
#include <string_view>

// The layers of the player's world: the local character ("Player"), the selection screen's model
// ("CharacterPreview") and the invisible plane the map view's drags are measured on.
class PlayerLayers {
public:
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view CharacterPreview = "CharacterPreview";
    static constexpr std::string_view CameraDragLayer = "CameraDragLayer";

    // Names each layer that has none yet (a preferred slot, else the first free one from 8).
    // Safe to call again, also after Engine::Reset.
    static void Register();
    // The layer of a name, registering first; 0 when no slot was free.
    static int Of(std::string_view name);
};
