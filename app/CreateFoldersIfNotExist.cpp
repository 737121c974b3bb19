/*
 * Creates the data folders for unpacked maps at start; a failure is logged and returned, never
 * thrown on from here.
 */
#include "app/CreateFoldersIfNotExist.h"

#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"

bool CreateFoldersIfNotExist::EnsureDataFolder(std::string_view name) {
    const auto path = Files::SafeJoin(Application::persistentDataPath(), name);
    // SafeJoin's refusal is not the sole test: a name with a separator, such as "maps/a", is
    // turned away too.
    if (!path || name.find_first_of("/\\") != std::string_view::npos) {
        Debug::LogError("data folder name refused: " + std::string(name));
        return false;
    }
    if (Files::IsDirectory(*path)) return true;
    std::string error;
    if (Files::CreateDirectories(*path, &error)) return true;
    Debug::LogError("cannot create " + path->string() + ": " + error);
    return false;
}

void CreateFoldersIfNotExist::CreateDataFolders() {
    EnsureDataFolder("maps");
    EnsureDataFolder("paid");
}
