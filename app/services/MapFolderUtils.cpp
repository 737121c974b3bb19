#include "app/services/MapFolderUtils.h"

#include <algorithm>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"

bool MapFolderUtils::IsPlainFolderName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7F;
    });
}

bool MapFolderUtils::IsMapInstalled(const std::string& mapId, const std::string& folder) {
    if (!IsPlainFolderName(mapId)) return false;
    const auto path = Files::SafeJoin(Application::persistentDataPath() + "/" + folder, mapId);
    return path && Files::IsDirectory(*path);
}

bool MapFolderUtils::DeleteMap(const std::string& mapId) {
    const auto path = IsPlainFolderName(mapId) ? Files::SafeJoin(Application::persistentDataPath() + "/maps", mapId)
                                               : std::nullopt;
    if (!path) {
        Debug::LogError("delete map refused: " + mapId);
        return false;
    }
    Debug::Log("delete map " + path->string());
    std::string error;
    if (!Files::DeleteRecursive(*path, &error)) {
        Debug::LogError("cannot delete map " + mapId + ": " + error);
        return false;
    }
    return true;
}
