#pragma once
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class RectTransform;

// Sizes a row's elements to fractions of the row's own width, less `Spacing` each, every frame;
// heights stay.
class HorizontalPercentSizes final : public Behaviour {
public:
    std::vector<float> Percents;
    std::vector<Ref<RectTransform>> Elements;  // same order as Percents
    float Spacing = 0;

    void Update() override;
};
