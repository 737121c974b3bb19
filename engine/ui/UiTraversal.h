#pragma once
#include <optional>
#include <vector>

#include "engine/render/Rect.h"
#include "engine/ui/UiNode.h"

// The one order in which widgets are drawn and, backwards, hit by the pointer: root canvases in
// sortingOrder, each object before its children, siblings in order. Only active objects with a
// RectTransform; children of a ScrollRect are clipped to its viewport.
class UiTraversal {
public:
    static std::vector<UiNode> Collect();
    // The overlap of two rectangles, or nullopt when they do not meet.
    static std::optional<Rect> Intersect(const Rect& a, const Rect& b);
};
