#pragma once
#include "engine/render/Rect.h"

class Canvas;
class GameObject;
class RectTransform;

// One widget object in drawing order, as UiTraversal lists it.
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;  // the root canvas it belongs to
    Rect screenRect;           // pixels, origin bottom-left
    Rect clip;                 // what of it may show (scroll viewports above it); screen when none
    int depth = 0;             // below its root canvas
};
