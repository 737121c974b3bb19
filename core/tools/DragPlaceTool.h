#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/BlockSide.h"
#include "core/build/IBuildTool.h"
#include "core/tools/IDragGizmo.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class Block;
class GameObject;
class MultiBlock;
class PlacementPreview;
class Root;
class Transform;

// The build tool of the frame blocks. "one": a tap places a block on the face under the crosshair;
// "many": the first tap fixes a corner, the second places the rectangle (up to 16 x 16 cells) spanned
// to the point looked at. Blocks join the Root hit, the ground Root, or a new Root hinged to the
// bearing on the face hit.
class DragPlaceTool final : public IBuildTool {
public:
    static constexpr float kEnterDelay = 0.1f;
    static constexpr int kMaxOffset = 15;

    Ref<GameObject> NoDragPreview;
    Ref<GameObject> DragPreview;
    Ref<GameObject> DragArrow;
    Ref<Transform> StartMarker;
    std::string TemplateName;
    std::unique_ptr<::PlacementPreview> PlacementPreview;
    std::unique_ptr<IDragGizmo> DragGizmo;
    Vector3 StartPosition;
    Vector3 EndPosition;
    static inline bool PlaceOne = false;  // "one" when true, "many" when false
    bool IsDragging = false;

    DragPlaceTool();
    ~DragPlaceTool() override;

    void Enter(const std::string& itemData) override;
    void FixedTick() override;
    void Use() override;
    void Exit() override;
    void Tick() override;

    void SetDragging(bool dragging);
    bool CanPlace() const;
    // The new block objects, the one at the first corner in `first`.
    std::vector<GameObject*> BuildItems(bool one, GameObject*& first);
    // Parents, registers and puts the new blocks; false (nothing kept) when the box collides or
    // nothing is targeted. The caller destroys what it built then.
    bool PlaceItems(GameObject* first, const std::vector<GameObject*>& items);

    // A new Root hinged to the bearing on `side` of `bearingBlock`, holding `items`. Local: a new GUID,
    // announced as "MultiblocksCreatedOnBearing", the items left for the caller to put. Remote: the
    // GUID parsed from `rootGuid`, the items put here. None for a remote GUID that does not parse.
    static Root* CreateRootWithMultiblocks(Block& bearingBlock, const std::vector<MultiBlock*>& items,
                                           MultiBlock* attached, BlockSide side, bool local,
                                           const std::string& rootGuid, int32_t onlineId);

private:
    Root* TargetRoot() const;
    bool TargetIsTerrain() const;
    static bool PreviewCollided(const GameObject* box);
    void ShowDragParts(bool shown);

    float enterTime_ = -1000.0f;
};
