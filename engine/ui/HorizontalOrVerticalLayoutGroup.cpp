/*
 * Lays children along one line, with vertical_ choosing which of width and height is the main axis
 * and which the cross axis. A first pass settles the main sizes and their total, which the
 * alignment needs before anything can be placed. A second pass moves a cursor along the line and
 * calls Place for each child.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = LayoutChildren();
    if (children.empty()) return;
    const float innerMain = vertical_ ? innerHeight() : innerWidth();
    const float innerCross = vertical_ ? innerWidth() : innerHeight();
    // Both flags are needed; with the defaults, control is off and children keep their own size.
    const bool expandMain = vertical_ ? (childControlHeight && childForceExpandHeight)
                                      : (childControlWidth && childForceExpandWidth);
    const bool expandCross = vertical_ ? (childControlWidth && childForceExpandWidth)
                                       : (childControlHeight && childForceExpandHeight);
    const int n = int(children.size());
    const float gaps = spacing * float(n - 1);
    // An inner length of 320 with 3 children and spacing 10 leaves (320 - 20) / 3 = 100 each.
    const float shared = Mathf::Max(0.0f, (innerMain - gaps) / float(n));

    std::vector<float> mainSizes;
    float total = gaps;
    for (RectTransform* c : children) {
        const Rect r = c->rect();
        const float own = vertical_ ? r.height : r.width;
        mainSizes.push_back(expandMain ? shared : own);
        total += mainSizes.back();
    }
    // Free space along the line goes before the first child as the alignment asks.
    const float alignMain = vertical_ ? (1.0f - TextAnchorY(childAlignment)) : TextAnchorX(childAlignment);
    const float alignCross = vertical_ ? TextAnchorX(childAlignment) : (1.0f - TextAnchorY(childAlignment));
    // When the children overflow there is no free space, and the line starts at the padding edge.
    float cursor = (vertical_ ? padding.top : padding.left) + Mathf::Max(0.0f, innerMain - total) * alignMain;
    for (int i = 0; i < n; ++i) {
        RectTransform& c = *children[size_t(i)];
        const Rect r = c.rect();
        const float ownCross = vertical_ ? r.width : r.height;
        const float cross = expandCross ? innerCross : ownCross;
        // Not clamped, unlike the main axis: a child of 140 in 100, centred at 0.5, starts 20
        // before the inner edge.
        const float crossPos = (vertical_ ? padding.left : padding.top) + (innerCross - cross) * alignCross;
        if (vertical_) Place(c, crossPos, cursor, cross, mainSizes[size_t(i)]);
        else Place(c, cursor, crossPos, mainSizes[size_t(i)], cross);
        cursor += mainSizes[size_t(i)] + spacing;
    }
}
