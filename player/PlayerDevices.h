#pragma once

// What the player layer adds to item templates as they are built: the climbing trigger of the
// Ladder item. Call after BlockDevices::RegisterAll and before ItemTemplates::RegisterAll.
class PlayerDevices {
public:
    static void RegisterAll();
    static void UnregisterAll();
};
