#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class VerticalLayoutGroup;

// Keeps a block as wide as the inside of the nearest vertical layout group above it (its width
// less the left and right padding), hanging from its top-left corner.
class ForceUpdateChildWidth final : public Behaviour {
public:
    void OnEnable() override;
    void Update() override;

private:
    void Fit();

    Ref<VerticalLayoutGroup> group_;
};
