/*
 * Fits the object's width to its layout group on enabling and again every frame, so it follows
 * changes in the group's size or padding.
 */
#include "app/ui/ForceUpdateChildWidth.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

void ForceUpdateChildWidth::OnEnable() { Fit(); }

void ForceUpdateChildWidth::Update() { Fit(); }

void ForceUpdateChildWidth::Fit() {
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    // The search through the parents runs until a group is found, and is then skipped; without
    // one, the next frame tries again.
    if (!group_) {
        Transform* parent = transform()->parent();
        VerticalLayoutGroup* found = parent ? parent->GetComponentInParent<VerticalLayoutGroup>(true) : nullptr;
        if (!found) return;
        group_ = found;
        // A top-left pivot keeps that corner in place, so width changes extend to the right.
        own->pivot = {0, 1};
    }
    const VerticalLayoutGroup* group = group_.get();
    const RectTransform* area = group ? group->GetComponent<RectTransform>() : nullptr;
    if (!area) return;
    // A group 300 wide with 10 of padding on each side gives 280.
    const float width = area->rect().width - group->padding.horizontal();
    own->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
}
