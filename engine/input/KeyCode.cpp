/*
 * Converts between key codes, their text names and mouse button numbers. One name table, indexed
 * by the enum's numeric value, serves both directions: KeyCodeName indexes it and TryParseKeyCode
 * scans it. A change to the enum's order therefore needs the same change in the table.
 */
#include "engine/input/KeyCode.h"

#include <array>

namespace {

constexpr std::array<std::string_view, kKeyCodeCount> kNames{
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadPeriod", "KeypadDivide", "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "BackQuote", "Comma",
    "Period", "Slash",
    "CapsLock", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "LeftCommand",
    "RightCommand",
    "Mouse0", "Mouse1", "Mouse2", "Mouse3", "Mouse4", "Mouse5", "Mouse6",
};
// Too few names would leave the last element an empty view and stop the build here.
static_assert(kNames.back() == "Mouse6", "one name per key, in enum order");

}  // namespace

std::string_view KeyCodeName(KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    // A negative value casts to a huge index, so it reads "None" like one past the end.
    return i < kNames.size() ? kNames[i] : kNames[0];
}

// The match is exact, case included, and out keeps its old value on failure.
bool TryParseKeyCode(std::string_view name, KeyCode& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    return false;
}

KeyCode MouseButtonKey(int button) {
    if (button < 0 || button >= kMouseButtonCount) return KeyCode::None;
    // Relies on the mouse codes being consecutive.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
