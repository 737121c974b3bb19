/*
 * Parses a JSON bindings text into local lists and hands them to the static InputSettings only
 * after the whole text has passed. Load does both halves; Key turns one JSON value into a key code
 * for actions and axes alike. EnsureDefaults feeds the built-in text from PlayerData through the
 * same Load, so it meets the same checks.
 */
#include "player/input/InputBindings.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/input/InputSettings.h"
#include "engine/platform/Debug.h"
#include "player/PlayerData.h"
#include "player/input/SmartInputManager.h"

namespace {

// The message shows the value as JSON, so a text keeps its quotes and a number stands bare: 5
// gives unknown key 5. The caller puts the action or axis name in front.
bool Key(const nlohmann::json& v, KeyCode& out, std::string& error) {
    if (!v.is_string() || !TryParseKeyCode(v.get<std::string>(), out)) {
        error = "unknown key " + v.dump();
        return false;
    }
    return true;
}

}  // namespace

bool InputBindings::Load(std::string_view text, std::string& error) {
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "bindings are not a JSON object";
        return false;
    }
    std::vector<std::pair<std::string, std::vector<KeyCode>>> actions;
    std::vector<std::pair<std::string, std::vector<InputSettings::AxisBinding>>> axes;
    if (const auto it = doc.find("actions"); it != doc.end()) {
        if (!it->is_object()) return error = "\"actions\" is not an object", false;
        for (const auto& [name, keys] : it->items()) {
            if (!keys.is_array()) return error = "action " + name + " has no key list", false;
            std::vector<KeyCode> list;
            for (const auto& k : keys) {
                KeyCode code;
                // Key has already filled error, so this adds the prefix, as in action jump:
                // unknown key "Foo".
                if (!Key(k, code, error)) return error = "action " + name + ": " + error, false;
                list.push_back(code);
            }
            actions.emplace_back(name, std::move(list));
        }
    }
    if (const auto it = doc.find("axes"); it != doc.end()) {
        if (!it->is_object()) return error = "\"axes\" is not an object", false;
        for (const auto& [name, bindings] : it->items()) {
            if (!bindings.is_array()) return error = "axis " + name + " has no binding list", false;
            std::vector<InputSettings::AxisBinding> list;
            for (const auto& b : bindings) {
                if (!b.is_object()) return error = "axis " + name + ": a binding is not an object", false;
                InputSettings::AxisBinding binding;
                // All four fields are optional; one that is left out keeps the value AxisBinding
                // starts with.
                if (const auto a = b.find("axis"); a != b.end()) {
                    if (!a->is_string()) return error = "axis " + name + ": \"axis\" is not text", false;
                    binding.engineAxis = a->get<std::string>();
                }
                if (const auto p = b.find("positive"); p != b.end() && !Key(*p, binding.positive, error))
                    return error = "axis " + name + ": " + error, false;
                if (const auto n = b.find("negative"); n != b.end() && !Key(*n, binding.negative, error))
                    return error = "axis " + name + ": " + error, false;
                if (const auto s = b.find("scale"); s != b.end()) {
                    if (!s->is_number()) return error = "axis " + name + ": \"scale\" is not a number", false;
                    binding.scale = s->get<float>();
                }
                list.push_back(std::move(binding));
            }
            axes.emplace_back(name, std::move(list));
        }
    }
    // Settings missing from the text go back to these values, not to what was set before.
    float sensitivity = 1.0f;
    bool invertX = false, invertY = false;
    if (const auto s = doc.find("lookSensitivity"); s != doc.end()) {
        if (!s->is_number()) return error = "\"lookSensitivity\" is not a number", false;
        sensitivity = s->get<float>();
    }
    for (auto [key, flag] : {std::pair{"invertLookX", &invertX}, std::pair{"invertLookY", &invertY}}) {
        if (const auto f = doc.find(key); f != doc.end()) {
            if (!f->is_boolean()) return error = std::string("\"") + key + "\" is not true or false", false;
            *flag = f->get<bool>();
        }
    }

    // No check below can reject the text any more. Clear comes first so that names from the
    // earlier bindings do not linger beside the new ones.
    InputSettings::Clear();
    for (auto& [name, keys] : actions) InputSettings::DefineAction(name, std::move(keys));
    for (auto& [name, list] : axes) InputSettings::DefineAxis(name, std::move(list));
    InputSettings::lookSensitivity = sensitivity;
    InputSettings::invertLookX = invertX;
    InputSettings::invertLookY = invertY;
    return true;
}

void InputBindings::EnsureDefaults() {
    // The default move axis serves as the sign that bindings are loaded; without this test a call
    // would overwrite bindings loaded earlier.
    if (InputSettings::HasAxis(Axes{}.moveX)) return;
    std::string error;
    if (!Load(PlayerData::InputBindings, error)) Debug::LogError("built-in input bindings: " + error);
}
