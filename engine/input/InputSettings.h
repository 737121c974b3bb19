#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ActionEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/CallbackToken.h"

// Named actions and axes over the raw keys and engine axes, as a game's settings define them (the
// desktop loads them from a bindings file). An action is a set of keys; an axis sums its bindings,
// each either a key pair (+1 / -1 while held) or an engine axis ("Mouse X") times a scale. Names
// the settings do not hold are logged once and read false / 0.
class InputSettings {
public:
    struct AxisBinding {
        KeyCode positive = KeyCode::None;
        KeyCode negative = KeyCode::None;
        std::string engineAxis;  // when set, the keys are ignored
        float scale = 1.0f;
    };

    // Look sensitivity and inversion, read by the look input.
    static float lookSensitivity;
    static bool invertLookX, invertLookY;

    static void DefineAction(std::string name, std::vector<KeyCode> keys);
    static void DefineAxis(std::string name, std::vector<AxisBinding> bindings);
    static bool HasAction(std::string_view name);
    static bool HasAxis(std::string_view name);
    // Forgets every definition and handler (also on Engine reset of a test).
    static void Clear();

    static bool GetAction(std::string_view name, ActionEvent event);
    // An axis's keys read as one button (down when any of them goes down...).
    static bool GetActionByAxis(std::string_view axisName, ActionEvent event);
    static float GetAxis(std::string_view name);

    // Handlers run from Process, once per frame in which their condition holds. Each ends with its
    // token; Unbind* drops every handler of the name and event at once.
    [[nodiscard]] static CallbackToken BindAction(std::string_view name, ActionEvent event, std::function<void()> fn);
    static void UnbindAction(std::string_view name, ActionEvent event);
    [[nodiscard]] static CallbackToken BindActionByAxis(std::string_view axisName, ActionEvent event,
                                                        std::function<void()> fn);
    static void UnbindActionByAxis(std::string_view axisName, ActionEvent event);
    [[nodiscard]] static CallbackToken BindAxis(std::string_view axisName, std::function<void(float)> fn);
    static void UnbindAxis(std::string_view axisName);

    // Runs the bound handlers for this frame's input.
    static void Process();
};
