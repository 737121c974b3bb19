#pragma once
#include <cstddef>
#include <string_view>

// Keys a game binds. Mouse buttons are keys too (Mouse0 = left, Mouse1 = right, Mouse2 = middle),
// so GetKey(KeyCode::Mouse0) == GetMouseButton(0).
enum class KeyCode {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
    CapsLock, LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftCommand, RightCommand,
    Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
    Count,  // not a key: the number of codes
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);
inline constexpr int kMouseButtonCount = 7;

// "A", "Alpha1", "LeftShift", "Mouse0"...: the enumerator's own name.
std::string_view KeyCodeName(KeyCode key);
[[nodiscard]] bool TryParseKeyCode(std::string_view name, KeyCode& out);
// Mouse button 0..6 as a key; KeyCode::None when out of range.
KeyCode MouseButtonKey(int button);
