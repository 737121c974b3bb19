#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Button;
class ScrollRect;
class GameObject;
class RectTransform;
class Text;
class Transform;

// Builders for screens made in code. Each widget is placed by one anchor (also its pivot), its
// anchored position and its size.
namespace UiLayout {

RectTransform* Place(GameObject* go, const Vector2& anchor, const Vector2& position, const Vector2& size);
// A coloured rectangle under `parent`.
GameObject* Box(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
                const Vector2& size, const Color& color);
Text* Label(Transform* parent, const std::string& name, const std::string& text, const Vector2& anchor,
            const Vector2& position, const Vector2& size, int fontSize = 16);
// A coloured button with its caption centred in a child label named `labelName`.
Button* MakeButton(Transform* parent, const std::string& name, const std::string& labelName,
                   const std::string& caption, const Vector2& anchor, const Vector2& position, const Vector2& size,
                   const Color& color);

// A scroll area of that colour whose content, named `name` + "Content", spans its width and grows
// downwards from its top.
ScrollRect* ScrollArea(Transform* parent, const std::string& name, const Vector2& anchor, const Vector2& position,
                       const Vector2& size, const Color& color);

}  // namespace UiLayout
