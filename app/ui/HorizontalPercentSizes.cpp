#include "app/ui/HorizontalPercentSizes.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

void HorizontalPercentSizes::Update() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const float width = own->rect().width;
    // An element list shorter than the fractions sizes what it has.
    const size_t n = std::min(Percents.size(), Elements.size());
    for (size_t i = 0; i < n; ++i) {
        if (RectTransform* element = Elements[i].get())
            element->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width * Percents[i] - Spacing);
    }
}
