#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"

class GameObject;
class ScrollRect;
class Slider;
class Text;
class Transform;

// The look and the small builders shared by the menu screens made in code.
namespace MenuWidgets {

inline const Color kBack(0.09f, 0.12f, 0.16f, 1);
inline const Color kPanel(0.07f, 0.09f, 0.12f, 0.97f);
inline const Color kControl(0.2f, 0.45f, 0.75f, 1);
inline const Color kDanger(0.7f, 0.25f, 0.2f, 1);
inline const Color kGo(0.15f, 0.55f, 0.3f, 1);

// The shown text of a key; a missing one leaves the control empty (and is logged).
std::string Translate(std::string_view key);

Text* Centered(Text* text);

template <class T>
Ref<T> R(T* p) {
    return Ref<T>(p);
}

// A button whose click calls `action` on `handler` while the handler lives.
template <class Handler, class Action>
Button* MakeButton(Transform* parent, const std::string& name, const std::string& caption, const Vector2& anchor,
                   const Vector2& position, Handler* handler, Action action, const Vector2& size = {260, 48},
                   const Color& color = kControl) {
    Button* button = UiLayout::MakeButton(parent, name, "Label", caption, anchor, position, size, color);
    Ref<Handler> ref(handler);
    button->onClick.AddListener([ref, action] {
        if (Handler* h = ref.get()) action(*h);
    });
    return button;
}

// A full-screen panel with its title, inactive.
GameObject* Screen(Transform* canvas, const std::string& name, const std::string& title);
// A full-screen dimmer, inactive.
GameObject* DarkBack(Transform* parent, const std::string& name);
// A scroll area under `parent` whose content stacks its children downwards.
ScrollRect* List(Transform* parent, const std::string& name, const Vector2& position, const Vector2& size);
// The centred message row of an empty list.
GameObject* EmptyRow(Transform* content, const std::string& name, float width);
// A progress bar from 0 to `max`.
Slider* Bar(Transform* parent, const std::string& name, const Vector2& position, const Vector2& size, float max);

}  // namespace MenuWidgets
