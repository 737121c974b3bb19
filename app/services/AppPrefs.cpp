/*
 * Reads and writes on/off preferences through PlayerPrefs as the integers 1 and 0; a stored value
 * other than 1 reads as off.
 */
#include "app/services/AppPrefs.h"

#include "engine/platform/PlayerPrefs.h"

AppPrefs& AppPrefs::GetInstance() {
    static AppPrefs instance;
    return instance;
}

bool AppPrefs::IsMeshCombineEnabled() const { return PlayerPrefs::GetInt("meshcombine", 1) == 1; }
void AppPrefs::SetMeshCombineEnabled(bool enabled) { PlayerPrefs::SetInt("meshcombine", enabled ? 1 : 0); }

bool AppPrefs::IsAudioEnabled() { return PlayerPrefs::GetInt("audio", 1) == 1; }
void AppPrefs::SetAudioEnabled(bool enabled) { PlayerPrefs::SetInt("audio", enabled ? 1 : 0); }

bool AppPrefs::IsLoggingEnabled() { return PlayerPrefs::GetInt("LoggingEnabled", 0) == 1; }
void AppPrefs::SetLoggingEnabled(bool enabled) {
    PlayerPrefs::SetInt("LoggingEnabled", enabled ? 1 : 0);
    // Runs after the value is stored, even if it is unchanged; calling an empty std::function
    // would throw.
    if (LoggingSwitched) LoggingSwitched(enabled);
}
