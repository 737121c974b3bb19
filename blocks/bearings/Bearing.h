#pragma once

#include <cstdint>

#include "core/BlockSide.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Block;
class MeshRenderer;

// The state of one mounted bearing: which face of which Block carries it and what drives it.
// At most one controlled-by flag is set; IsNeutral is true exactly when none is.
class Bearing : public Behaviour {
public:
    Ref<GameObject> RootObject;      // top object of the bearing template (holds its Connection)
    Ref<::MeshRenderer> MeshRenderer;
    Ref<Block> ParentBlock;
    BlockSide Side = BlockSide::Up;
    Ref<GameObject> RotationIcon;    // shown while the bearing is driven
    Ref<GameObject> IndexText;
    bool IsNeutral = true;
    bool IsControlledBySeat = false;
    bool IsControlledByEngine = false;
    bool IsControlledByController = false;

    int32_t Index() const { return index_; }
    void SetIndex(int32_t index) { index_ = index; }

    // Shows the turning-direction arrow while driven, pointed by the face's multiplier.
    void UpdateRotationIcon();

private:
    int32_t index_ = -1;
};
