#pragma once

#include <array>
#include <string_view>

// The physics layers that item templates put their colliders on. Tools and devices build their
// masks from these names (LayerMask::GetMask); the numbers are only the preferred slots.
class ItemLayers {
public:
    static constexpr std::string_view Default = "Default";
    static constexpr std::string_view Bearing = "Bearing";            // bearing bodies (triggers)
    static constexpr std::string_view PaintTrigger = "PaintTrigger";  // extra paint surfaces of an item
    static constexpr std::string_view Shield = "Shield";              // shield bubbles
    static constexpr std::string_view NoCollision = "NoCollision";    // hit by rays, never by bodies
    static constexpr std::string_view Connection = "Connection";      // connection point markers

    struct Slot {
        std::string_view name;
        int preferred;
    };
    static constexpr std::array<Slot, 5> kSlots{{
        {Bearing, 8}, {PaintTrigger, 9}, {Shield, 10}, {NoCollision, 11}, {Connection, 12},
    }};

    // Names each layer that has no slot yet (its preferred slot, else the first unnamed one from 8)
    // and makes "NoCollision" collide with nothing. Safe to call again, also after Engine::Reset.
    static void Register();
    // The layer of a name, registering the item layers first when it is one of them; 0 for an
    // unknown name.
    static int Of(std::string_view name);
};
