#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/BlockSide.h"
#include "core/Point.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Bearing;
class ConfigurableJoint;
class MultiBlock;
class Root;

// One occupied cell of an item: the unit the Root's grid holds. Owns what belongs to the cell's six
// faces: the bearing mounted there, the joint that bearing drives, whether the face joins the cell
// beyond, and the face's turning direction.
class Block final : public Behaviour {
public:
    // +Y, -Y, -X, +X, -Z, +Z in the block's own frame; zero for a value outside 0..5.
    static Vector3 GetSideDirection(BlockSide side);
    static Vector3 GetSideDirection(int side);

    Ref<::Root> Root;
    Point PointInRoot;
    int32_t Index = 0;
    Ref<GameObject> ForwardBearing, BackBearing, UpBearing, DownBearing, LeftBearing, RightBearing;
    bool ConnectsForward = true, ConnectsBack = true, ConnectsUp = true, ConnectsDown = true,
         ConnectsLeft = true, ConnectsRight = true;
    Ref<ConfigurableJoint> ForwardBearingJoint, BackBearingJoint, UpBearingJoint, DownBearingJoint,
        LeftBearingJoint, RightBearingJoint;
    bool IsGrounded = false;
    Ref<::MultiBlock> MultiBlock;
    std::vector<Vector3> BlockedNormals;  // own frame; nothing may be attached to these faces

    // Multipliers (1 normal, -1 reversed); setters refresh the icon of a bearing on that face.
    int32_t ForwardMultiplier() const { return multipliers_[5]; }
    int32_t BackMultiplier() const { return multipliers_[4]; }
    int32_t UpMultiplier() const { return multipliers_[0]; }
    int32_t DownMultiplier() const { return multipliers_[1]; }
    int32_t LeftMultiplier() const { return multipliers_[2]; }
    int32_t RightMultiplier() const { return multipliers_[3]; }
    void SetForwardMultiplier(int32_t v) { SetMultiplierBySide(BlockSide::Forward, v); }
    void SetBackMultiplier(int32_t v) { SetMultiplierBySide(BlockSide::Back, v); }
    void SetUpMultiplier(int32_t v) { SetMultiplierBySide(BlockSide::Up, v); }
    void SetDownMultiplier(int32_t v) { SetMultiplierBySide(BlockSide::Bottom, v); }
    void SetLeftMultiplier(int32_t v) { SetMultiplierBySide(BlockSide::Left, v); }
    void SetRightMultiplier(int32_t v) { SetMultiplierBySide(BlockSide::Right, v); }

    // Side lookups; a value outside 0..5 gives none / 0 / nothing done.
    GameObject* GetBearingBySide(BlockSide side) const;
    ConfigurableJoint* GetJointBySide(BlockSide side) const;
    void SetJointBySide(BlockSide side, ConfigurableJoint* joint);
    int32_t GetMultiplierBySide(BlockSide side) const;
    void SetMultiplierBySide(BlockSide side, int32_t value);
    void ToggleMultiplier(BlockSide side);
    // Order Back, Forward, Left, Right, Up, Down.
    std::vector<Bearing*> GetListOfBearings() const;
    std::vector<ConfigurableJoint*> GetListOfBearingJoints() const;

    // Nearest face: the largest absolute component of the position in the block's frame (ties go to
    // the earlier of X, Y, Z; zero counts as positive).
    BlockSide GetSideByPosition(const Vector3& worldPosition) const;
    BlockSide GetSideByTransform(const Transform& t) const;
    GameObject* GetBearing(const Vector3& worldPosition) const;
    bool IsThereBearing(const GameObject& object) const;
    bool IsTherePlaceForNewBearingAndNoBlock(const GameObject& object) const;
    // |dot(worldNormal, blocked normal in world) - 1| < 0.1 for any blocked normal.
    bool IsNormalBlocked(const Vector3& worldNormal) const;

    // Drives, called every physics step; faces without a joint do nothing.
    void SetSpeed(BlockSide side, float speed);
    void SetBearingRotation(BlockSide side, float angleDegrees);

    // Mounts a bearing object on the face nearest to it.
    void SetBearing(GameObject* bearingObject);

    void OnDestroy() override;

    // Whether the Root's grid holds this Block at PointInRoot. A Block left out by Put (a second Block
    // of the same item in one cell) is not, so its PointInRoot must never clear a cell.
    bool IsInGrid() const { return inGrid_; }
    void SetInGrid(bool inGrid) { inGrid_ = inGrid; }

private:
    Ref<GameObject>* BearingSlot(BlockSide side);
    Ref<ConfigurableJoint>* JointSlot(BlockSide side);
    const Ref<GameObject>* BearingSlot(BlockSide side) const;
    const Ref<ConfigurableJoint>* JointSlot(BlockSide side) const;
    void RefreshIcon(BlockSide side);

    std::array<int32_t, 6> multipliers_{1, 1, 1, 1, 1, 1};  // by BlockSide value
    bool inGrid_ = false;
};

// Marks a child object of a template as standing for a Block (set in templates only).
class BlockProxy final : public Behaviour {
public:
    Ref<::Block> Block;
};
