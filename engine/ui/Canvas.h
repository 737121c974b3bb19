#pragma once
#include "engine/render/Rect.h"
#include "engine/scene/Behaviour.h"

// The root of a UI: a full-screen overlay drawn above the 3D picture. Canvases draw in
// sortingOrder (ties: the order they were made); widgets in hierarchy order, later on top.
// A Canvas below another Canvas is part of that one and does not cover the screen itself.
class Canvas final : public Behaviour {
public:
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Canvas units to screen pixels (sizes and positions of widgets are multiplied by it).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float factor) { scaleFactor_ = factor > 0.0f ? factor : 1.0f; }

    bool isRootCanvas() const;
    // The root canvas above (or at) this one.
    Canvas* rootCanvas();
    // The screen in pixels, origin bottom-left.
    static Rect screenRect();

    // Active, enabled root canvases in drawing order.
    static std::vector<Canvas*> RootCanvasesInOrder();
    // Lays out every layout group and recycling list below active canvases (parents first).
    // The event system runs it before routing pointers; the front end before drawing.
    static void ForceUpdateCanvases();

    void Awake() override;

private:
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    int creationOrder_ = 0;
};
