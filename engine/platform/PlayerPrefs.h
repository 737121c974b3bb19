#pragma once
#include <string>
#include <string_view>

// Small typed key/value store kept in "prefs.json" in the data folder. Loaded on first use
// (and again when the data folder changes); written atomically on Save() and at process exit
// when something changed. A Get of a missing key, or of a key stored with another type,
// returns the default. A corrupt file, or one holding anything but a flat object of strings,
// integers and floats, is logged and ignored; it is kept (copied to
// "prefs.json.bad") when Save() first replaces it. Main thread.
class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the file now; false (and logged) when it could not be written.
    static bool Save();

    // Forgets the loaded values without saving; the next access reloads from disk (tests).
    static void Unload();
};
