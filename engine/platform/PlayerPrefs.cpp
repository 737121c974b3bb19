/*
 * Keeps the preferences as one JSON object in memory, guarded by a mutex. The getters and setters
 * lock, call Loaded to make sure the values belong to the current data folder, and then read or
 * change them. Changes only set the dirty flag; the disk is written by Save, which is called
 * directly, by Loaded before it switches folders, or by the exit handler.
 */
#include "engine/platform/PlayerPrefs.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Files.h"
#include "engine/platform/detail/PrefsText.h"

namespace {

constexpr const char* kFileName = "prefs.json";

struct Store {
    // Recursive because the functions nest while holding it: a setter calls Loaded, which may call
    // Save, which locks again.
    std::recursive_mutex mutex;
    bool loaded = false;
    std::string folder;         // data folder the values were loaded from
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
    bool fileWasCorrupt = false;  // keep the unreadable file aside before the first Save replaces it
    bool exitHookSet = false;
};

Store& P() {
    static Store s;
    return s;
}

// Skips the write when nothing changed, and after Unload, which clears both flags.
void SaveAtExit() {
    Store& s = P();
    std::lock_guard lock(s.mutex);
    if (s.loaded && s.dirty) PlayerPrefs::Save();
}

// Loads on first use and again when the data folder changes (tests point it at fresh folders).
Store& Loaded() {
    Store& s = P();
    const std::string folder = Application::persistentDataPath();
    if (s.loaded && s.folder == folder) return s;
    // Must come before folder is replaced below: Save writes to s.folder, so the pending changes
    // still go to the folder they were made for.
    if (s.loaded && s.dirty) PlayerPrefs::Save();
    // Set before the file is read, so a missing or unreadable file leaves an empty store in use
    // and is not read again on each access.
    s.loaded = true;
    s.folder = folder;
    s.values = nlohmann::json::object();
    s.dirty = false;
    s.fileWasCorrupt = false;
    if (!s.exitHookSet) {
        // Registered once per process, however often the folder changes. The Store was built
        // before this registration, so at exit the handler runs before the Store is destroyed.
        s.exitHookSet = true;
        std::atexit(SaveAtExit);
    }
    const Files::Path path = Files::Path(folder) / kFileName;
    // No file yet is the normal first run, so nothing is logged.
    if (!Files::Exists(path)) return s;
    std::string error;
    const auto text = Files::ReadAllText(path, &error);
    if (!text) {
        Debug::LogError("PlayerPrefs: " + error);
        s.fileWasCorrupt = true;
        return s;
    }
    if (!detail::ParsePrefsText(*text, s.values)) {
        Debug::LogError("PlayerPrefs: " + path.string() + " is not a valid preferences file; starting empty");
        s.fileWasCorrupt = true;
    }
    return s;
}

// The pointer leads into the store and holds only until the values change, so callers use it while
// still holding the lock. Null means the key is missing.
const nlohmann::json* Find(Store& s, std::string_view key) {
    const auto it = s.values.find(std::string(key));
    return it == s.values.end() ? nullptr : &*it;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(P().mutex);
    const nlohmann::json* v = Find(Loaded(), key);
    if (v == nullptr || !v->is_number_integer()) return defaultValue;
    // Read as 64 bits so that a number too large for int is noticed: 3000000000 gives the default,
    // not a wrapped negative value.
    const auto n = v->get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(n);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    std::lock_guard lock(P().mutex);
    Store& s = Loaded();
    s.values[std::string(key)] = value;
    s.dirty = true;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(P().mutex);
    const nlohmann::json* v = Find(Loaded(), key);
    // A value held as the integer 5 fails this test and gives the default; no conversion is made
    // between the two kinds.
    if (v == nullptr || !v->is_number_float()) return defaultValue;
    return static_cast<float>(v->get<double>());
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    // JSON has no form for NaN or infinity. The key keeps its earlier value.
    if (!std::isfinite(value)) {
        Debug::LogWarning("PlayerPrefs: refusing a non-finite float for \"" + std::string(key) + "\"");
        return;
    }
    std::lock_guard lock(P().mutex);
    Store& s = Loaded();
    // Stored as a JSON float even when integral, so GetInt and GetFloat keep their own keys apart.
    s.values[std::string(key)] = static_cast<double>(value);
    s.dirty = true;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(P().mutex);
    const nlohmann::json* v = Find(Loaded(), key);
    if (v == nullptr || !v->is_string()) return std::string(defaultValue);
    return v->get<std::string>();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(P().mutex);
    Store& s = Loaded();
    s.values[std::string(key)] = std::string(value);
    s.dirty = true;
}

// Looks at presence only: a key holding a string counts here although GetInt returns its default
// for it.
bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(P().mutex);
    return Find(Loaded(), key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(P().mutex);
    Store& s = Loaded();
    // Deleting a missing key changes nothing, so it does not cause a write at exit.
    if (s.values.erase(std::string(key)) > 0) s.dirty = true;
}

// Empties the values in memory; the file keeps its content until the next Save.
void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(P().mutex);
    Store& s = Loaded();
    s.values = nlohmann::json::object();
    s.dirty = true;
}

bool PlayerPrefs::Save() {
    std::lock_guard lock(P().mutex);
    Store& s = P();
    // Loaded is called only when nothing is loaded. Called after a folder change with unsaved
    // values, it would call Save again before updating the folder, and the two would recurse
    // without end.
    if (!s.loaded) Loaded();
    const Files::Path path = Files::Path(s.folder) / kFileName;
    // The copy has to come before the write below, which replaces the file. A failed copy is
    // logged and does not stop the save.
    if (s.fileWasCorrupt) {
        std::string error;
        if (!Files::Copy(path, Files::Path(s.folder) / "prefs.json.bad", true, &error)) {
            Debug::LogWarning("PlayerPrefs: could not keep the unreadable file: " + error);
        }
    }
    const std::string text = detail::PrefsText(s.values);
    std::string error;
    if (!Files::WriteAllTextAtomic(path, text, TextBom::Without, &error)) {
        Debug::LogError("PlayerPrefs: cannot save: " + error);
        return false;
    }
    // Cleared only after a successful write, so after a failure the exit handler still tries
    // again.
    s.dirty = false;
    s.fileWasCorrupt = false;
    return true;
}

// Leaves exitHookSet alone, since the handler stays registered and must not be added twice.
void PlayerPrefs::Unload() {
    std::lock_guard lock(P().mutex);
    Store& s = P();
    s.loaded = false;
    s.folder.clear();
    s.values = nlohmann::json::object();
    s.dirty = false;
    s.fileWasCorrupt = false;
}
