#pragma once
#include <string>

#include "engine/input/Screen.h"
#include "engine/render/Rect.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvents.h"

// A fresh scene with one 800x600 canvas; widgets are placed by their screen rectangle.
class UiTestScene {
public:
    UiTestScene() {
        Engine::Reset();
        UiEvents::Reset();
        Screen::SetSize(800, 600);
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiTestScene() {
        UiEvents::Reset();
        Engine::Reset();
    }

    // An object with a RectTransform pinned to its parent's lower-left corner at r.
    GameObject* Object(const std::string& name, const Rect& r, GameObject* parent = nullptr) const {
        GameObject* go = GameObject::Create(name, (parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 0.0f};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return go;
    }
    template <class T>
    T* Widget(const std::string& name, const Rect& r, GameObject* parent = nullptr) const {
        return Object(name, r, parent)->AddComponent<T>();
    }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};
