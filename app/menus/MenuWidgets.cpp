/*
 * Builds the menu's panels, lists and bars out of engine components, each under the parent and
 * object name the caller passes. Screen and DarkBack switch their object off before returning it,
 * so a caller can fill it and must activate it to show it.
 */
#include "app/menus/MenuWidgets.h"

#include "app/services/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace MenuWidgets {

std::string Translate(std::string_view key) { return Localization::Translate(key).value_or(std::string()); }

Text* Centered(Text* text) {
    text->SetAlignment(TextAnchor::MiddleCenter);
    return text;
}

GameObject* Screen(Transform* canvas, const std::string& name, const std::string& title) {
    GameObject* panel = GameObject::Create(name, canvas);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<Image>()->SetColor(kBack);
    // The title object's name is derived from the screen's: a screen "Slots" gets "SlotsTitle", so
    // titles stay unique as long as screen names do.
    Centered(UiLayout::Label(panel->transform(), name + "Title", title, {0.5f, 1}, {0, -40}, {900, 56}, 34));
    panel->SetActive(false);
    return panel;
}

GameObject* DarkBack(Transform* parent, const std::string& name) {
    GameObject* back = GameObject::Create(name, parent);
    back->AddComponent<RectTransform>()->Stretch();
    back->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.5f));
    back->SetActive(false);
    return back;
}

ScrollRect* List(Transform* parent, const std::string& name, const Vector2& position, const Vector2& size) {
    ScrollRect* scroll = UiLayout::ScrollArea(parent, name, {0.5f, 1}, position, size, kPanel);
    auto* layout = scroll->content->gameObject()->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 6;
    // Rows keep the height they were built with and don't share out spare space. With the spacing
    // of 6, rows of 50 start 56 apart.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    return scroll;
}

GameObject* EmptyRow(Transform* content, const std::string& name, float width) {
    GameObject* empty = GameObject::Create(name, content);
    UiLayout::Place(empty, {0.5f, 1}, {0, 0}, {width, 50});
    // The text starts without words; the caller sets them through the returned object.
    Centered(empty->AddComponent<Text>());
    return empty;
}

Slider* Bar(Transform* parent, const std::string& name, const Vector2& position, const Vector2& size, float max) {
    GameObject* bar = UiLayout::Box(parent, name, {0.5f, 0.5f}, position, size, Color(0.25f, 0.28f, 0.32f, 1));
    auto* slider = bar->AddComponent<Slider>();
    // Starting at 0 lets callers set raw progress: with a max of 200, a value of 50 is a quarter.
    slider->SetMinValue(0);
    slider->SetMaxValue(max);
    return slider;
}

}  // namespace MenuWidgets
