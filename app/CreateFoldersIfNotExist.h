#pragma once

#include <string_view>

#include "engine/scene/Behaviour.h"

// Makes the data folders that map packages are unpacked into, when the game starts.
class CreateFoldersIfNotExist final : public Behaviour {
public:
    // Creates persistent data folder + "/" + name when missing. A name that would leave the data
    // folder is refused. False (logged) when the folder cannot be made.
    static bool EnsureDataFolder(std::string_view name);
    // "maps", then "paid".
    static void CreateDataFolders();

    void Start() override { CreateDataFolders(); }
};
