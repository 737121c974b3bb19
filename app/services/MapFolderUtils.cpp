#include "app/services/MapFolderUtils.h"

#include <algorithm>

#include "engine/platform/Application.h"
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
