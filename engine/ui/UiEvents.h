#pragma once
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/platform/CallbackToken.h"
#include "engine/render/Rect.h"

class Button;
class Dropdown;
class GameObject;
class InputField;
class ScrollRect;
class Selectable;
class Slider;
class Toggle;

// The event system: every way the UI is worked goes through these calls, from the pointer router
// below (fed by engine Input each frame, so by SDL on the desktop) or from tests directly.
// Widget calls return false, doing nothing, when the widget is missing, hidden or not
// interactable. The *Named forms find an active object by name (GameObject::Find) first.
// Positions are screen pixels, origin bottom-left; pointer -1 is the mouse, others are fingers.
class UiEvents {
public:
    // Buttons: a click is what a press and release over the button ends with.
    static bool Click(Button* button);
    static bool PointerDown(Button* button);
    static bool PointerUp(Button* button);
    // Toggles flip on a click (a group may keep its last one on).
    static bool Click(Toggle* toggle);
    static bool Slide(Slider* slider, float value);
    // Text fields: Type focuses the field and appends; Submit ends the edit (onEndEdit).
    static bool Focus(InputField* field);
    static bool Type(InputField* field, std::string_view utf8);
    static bool Backspace(InputField* field);
    static bool Submit(InputField* field);
    static InputField* focusedField();
    // Dropdowns: Open shows the list, Choose picks option `index` and closes it.
    static bool Open(Dropdown* dropdown);
    static bool Choose(Dropdown* dropdown, int index);
    static Dropdown* openDropdown();
    // Where option `index` of an open dropdown is drawn and hit: under the widget, one widget
    // height each.
    static Rect DropdownOptionRect(const Dropdown& dropdown, int index);
    static bool Scroll(ScrollRect* scrollRect, const Vector2& wheelNotches);

    // Button or Toggle by object name.
    static bool ClickNamed(std::string_view objectName);
    static bool TypeNamed(std::string_view objectName, std::string_view utf8);
    static bool SubmitNamed(std::string_view objectName);
    static bool SlideNamed(std::string_view objectName, float value);
    static bool ChooseNamed(std::string_view objectName, int index);

    // Pointer routing. A press on a widget captures the pointer: a button clicks if released
    // over itself, a slider follows the pointer, and moving more than kDragThreshold pixels over
    // a scroll view turns the press into a drag of the view (the button does not click).
    static constexpr float kDragThreshold = 10.0f;
    static void PointerDownAt(const Vector2& position, int pointerId = -1);
    static void PointerMoveAt(const Vector2& position, int pointerId = -1);
    static void PointerUpAt(const Vector2& position, int pointerId = -1);
    static void ScrollAt(const Vector2& position, const Vector2& wheelNotches);
    // Keyboard, to the focused field.
    static void TypeText(std::string_view utf8);
    static void PressBackspace();
    static void PressSubmit();

    // The topmost UI object under the position that catches the pointer, or nullptr.
    static GameObject* RaycastAt(const Vector2& position);
    static bool IsPointerOverUI(const Vector2& position);

    // Routes this frame's engine Input (mouse, touches, wheel, typed text, Backspace, Enter).
    static void ProcessInput();
    // Registers ProcessInput as an input hook and answers Input::IsPointerOverUI; both end with
    // the token.
    [[nodiscard]] static CallbackToken Install();
    // Forgets captures, focus and the open dropdown (the scene went away).
    static void Reset();
};
