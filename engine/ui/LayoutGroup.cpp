/*
 * Gives the layout groups their shared steps: choosing the children, measuring the room inside the
 * padding and pinning a child at a position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        const Transform* child = t->GetChild(i);
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* rt = child->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Negative when the padding is wider than the rect, or when padding is set and there is no
// RectTransform.
float LayoutGroup::innerWidth() const {
    const auto* rt = GetComponent<RectTransform>();
    return (rt ? rt->rect().width : 0.0f) - padding.horizontal();
}

float LayoutGroup::innerHeight() const {
    const auto* rt = GetComponent<RectTransform>();
    return (rt ? rt->rect().height : 0.0f) - padding.vertical();
}

// Turns a downward y into the upward one of anchoredPosition: a 100 by 30 child with a centred
// pivot at (10, 20) gets (60, -35).
void LayoutGroup::Place(RectTransform& child, float x, float y, float w, float h) {
    child.anchorMin = {0.0f, 1.0f};
    child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = {w, h};
    // The pivot stays the child's own; its position follows from the corner.
    child.anchoredPosition = {x + child.pivot.x * w, -(y + (1.0f - child.pivot.y) * h)};
}
