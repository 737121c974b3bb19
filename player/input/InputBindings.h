#pragma once
#include <string>
#include <string_view>

// Reads a bindings file (JSON: "actions" name -> key names, "axes" name -> key pairs or engine
// axes with a scale, look sensitivity and inversion) into the engine's input settings.
class InputBindings {
public:
    // Replaces the settings' definitions with those of `json`. On a malformed file or an unknown
    // key name nothing is replaced and `error` says what is wrong.
    [[nodiscard]] static bool Load(std::string_view json, std::string& error);
    // The built-in bindings (WASD, mouse look, Shift, Space, C...), loaded once per process unless
    // the settings were cleared since.
    static void EnsureDefaults();
};
