#pragma once
#include "engine/ui/LayoutGroup.h"

// A row or a column of children with spacing between them. Along the line a child keeps its own
// size unless childControl + childForceExpand share the free space equally; across the line it
// keeps its size unless childControl + childForceExpand stretch it over the group.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    bool vertical_;
};
