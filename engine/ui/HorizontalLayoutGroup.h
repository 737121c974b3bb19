#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

// Children side by side, the first at the left.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};
