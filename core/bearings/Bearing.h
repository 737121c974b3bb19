#pragma once

#include <cstdint>
#include <string>

#include "core/BlockSide.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Block;
class MeshRenderer;
class TextMesh;

// The state of one mounted bearing: which face of which Block carries it and what drives it.
// At most one controlled-by flag is set; IsNeutral is true exactly when none is (the connection rules
// keep this: they join an engine, seat or controller only to a neutral bearing).
class Bearing : public Behaviour {
public:
    Ref<GameObject> RootObject;      // top object of the bearing template (holds its Connection)
    Ref<::MeshRenderer> MeshRenderer;
    Ref<Block> ParentBlock;          // set by Block::SetBearing
    BlockSide Side = BlockSide::Up;  // set by Block::SetBearing
    Ref<GameObject> RotationIcon;    // shown while the bearing is driven
    Ref<GameObject> IndexText;       // carries the TextMesh of the number
    bool IsNeutral = true;
    bool IsControlledBySeat = false;
    bool IsControlledByEngine = false;
    bool IsControlledByController = false;

    // Number in its controller, -1 for none; the label shows it (empty for -1).
    int32_t Index() const { return index_; }
    void SetIndex(int32_t index);

    // Points the arrow by the carrying face's multiplier: local scale X := multiplier, Y and Z kept.
    void UpdateRotationIcon();
    void ShowRotationIcon(bool shown);

    // "bearing from mb: <item guid>\nbearing side: <side>"
    std::string ToString() const;

    // Leaves the carrying Root's Bearings list while the carrying block still exists.
    void OnDestroy() override;

private:
    int32_t index_ = -1;
};
