#include "app/services/AppPrefs.h"

#include "engine/platform/PlayerPrefs.h"

AppPrefs& AppPrefs::GetInstance() {
    static AppPrefs instance;
    return instance;
}

bool AppPrefs::IsMeshCombineEnabled() const { return PlayerPrefs::GetInt("meshcombine", 1) == 1; }
void AppPrefs::SetMeshCombineEnabled(bool enabled) { PlayerPrefs::SetInt("meshcombine", enabled ? 1 : 0); }
