#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

class RectTransform;

// Places the active child widgets of its object. Children are pinned to the group's upper-left
// corner and moved there; the group never moves or sizes itself. Runs in SetLayout, which
// Canvas::ForceUpdateCanvases calls before each routing and drawing pass.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;

    // Children that take part: active, with a RectTransform, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // The inner area (inside padding), in canvas units.
    float innerWidth() const;
    float innerHeight() const;
    // Puts a child with its upper-left corner at (x, y) below and right of the group's upper-left
    // corner (canvas units), with size (w, h).
    static void Place(RectTransform& child, float x, float y, float w, float h);
};
