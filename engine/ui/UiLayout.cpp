/*
 * Builds UI objects in code. Place gives an object its rectangle, Box and Label create an object
 * and call Place, and MakeButton and ScrollArea start from a Box and add their behaviour and a
 * child. The returned component is there for the caller to adjust further.
 */
#include "engine/ui/UiLayout.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace UiLayout {

// Adds the RectTransform itself, so pass an object that has none yet. Since anchor and pivot
// coincide, anchor (1, 1) with position (-10, -10) puts the top right corner 10 units in from the
// parent's.
RectTransform* Place(GameObject* go, const Vector2& anchor, const Vector2& position, const Vector2& size) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorsAndPivot(anchor);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

GameObject* Box(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
                const Vector2& size, const Color& color) {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, anchor, position, size);
    go->AddComponent<Image>()->SetColor(color);
    return go;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, const Vector2& anchor,
            const Vector2& position, const Vector2& size, int fontSize) {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, anchor, position, size);
    auto* label = go->AddComponent<Text>();
    label->SetFontSize(fontSize);
    label->SetText(text);
    return label;
}

Button* MakeButton(Transform* parent, const std::string& name, const std::string& labelName,
                   const std::string& caption, const Vector2& anchor, const Vector2& position, const Vector2& size,
                   const Color& color) {
    GameObject* go = Box(parent, name, anchor, position, size, color);
    auto* button = go->AddComponent<Button>();
    // 8 less than the button each way, centred, leaves a margin of 4 on each side: a 120 by 40
    // button gets a 112 by 32 caption.
    Text* text = Label(go->transform(), labelName, caption, {0.5f, 0.5f}, {0, 0}, {size.x - 8, size.y - 8});
    text->SetAlignment(TextAnchor::MiddleCenter);
    return button;
}

ScrollRect* ScrollArea(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, const Color& color) {
    GameObject* area = Box(parent, name, anchor, position, size, color);
    auto* scroll = area->AddComponent<ScrollRect>();
    GameObject* content = GameObject::Create(name + "Content", area->transform());
    auto* rt = content->AddComponent<RectTransform>();
    // Anchored along the top edge, so a sizeDelta.x of 0 means the area's full width. The height
    // starts equal to the area's; callers enlarge sizeDelta.y as they add rows, and the top pivot
    // keeps the upper edge in place.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->sizeDelta = {0, size.y};
    scroll->content = Ref<RectTransform>(rt);
    // The area is its own viewport, so its children are clipped to the coloured box.
    scroll->viewport = Ref<RectTransform>(area->GetComponent<RectTransform>());
    return scroll;
}

}  // namespace UiLayout
