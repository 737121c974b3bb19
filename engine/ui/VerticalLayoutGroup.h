#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

// Children one below the other, the first at the top.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};
