#pragma once
#include <string_view>

// The named actions of the player and of building: one vocabulary for the bindings file, the
// on-screen buttons of the same names, the input manager, the build controller, the in-game menu
// and the car panel. Each reader keeps its own instance.
struct Actions {
    std::string_view run = "Run";
    std::string_view jump = "Jump";
    std::string_view crouch = "Crouch";
    std::string_view pause = "Pause";
    std::string_view blockCursor = "Block Cursor";
    std::string_view unblockCursor = "Unblock Cursor";
    std::string_view place = "Place";
    std::string_view delete_ = "Delete";
    std::string_view change = "Change";
    std::string_view changeReverse = "ChangeReverse";
};
