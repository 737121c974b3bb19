/*
 * Maps a block's six faces to directions in its own frame and to the bearing, joint and multiplier
 * kept for each face. The slot functions pick the member for a side and the other lookups go
 * through them, so an invalid side ends as null, 0 or no action. SetBearing ties an object to its
 * nearest face and lists its Bearing in the Root; OnDestroy takes it off that list. SetSpeed and
 * SetBearingRotation turn direction and multiplier into a joint target, so the face's joint slot
 * must be filled before they have an effect.
 */
#include "core/Block.h"

#include <algorithm>
#include <cmath>

#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/bearings/Bearing.h"
#include "core/paint/Paintable.h"
#include "engine/physics/Rigidbody.h"  // before ConfigurableJoint.h, which needs it complete
#include "engine/physics/ConfigurableJoint.h"
#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// A BlockSide can hold any int32 value, so this check must come before a side is used as an index
// into multipliers_.
bool ValidSide(BlockSide s) { return IsValidBlockSide(static_cast<int64_t>(s)); }

// Lookup order of bearings and joints.
constexpr BlockSide kListOrder[6] = {BlockSide::Back, BlockSide::Forward, BlockSide::Left,
                                     BlockSide::Right, BlockSide::Up, BlockSide::Bottom};

}  // namespace

Vector3 Block::GetSideDirection(BlockSide side) {
    switch (side) {
        case BlockSide::Up: return {0, 1, 0};
        case BlockSide::Bottom: return {0, -1, 0};
        case BlockSide::Left: return {-1, 0, 0};
        case BlockSide::Right: return {1, 0, 0};
        case BlockSide::Back: return {0, 0, -1};
        case BlockSide::Forward: return {0, 0, 1};
    }
    // Reached only by a value cast from outside 0..5.
    return Vector3::zero;
}

Vector3 Block::GetSideDirection(int side) {
    return IsValidBlockSide(side) ? GetSideDirection(static_cast<BlockSide>(side)) : Vector3::zero;
}

Ref<GameObject>* Block::BearingSlot(BlockSide side) {
    switch (side) {
        case BlockSide::Up: return &UpBearing;
        case BlockSide::Bottom: return &DownBearing;
        case BlockSide::Left: return &LeftBearing;
        case BlockSide::Right: return &RightBearing;
        case BlockSide::Back: return &BackBearing;
        case BlockSide::Forward: return &ForwardBearing;
    }
    return nullptr;
}
// The const_cast only reuses the switch above: that lookup changes nothing, and the result is
// const again.
const Ref<GameObject>* Block::BearingSlot(BlockSide side) const { return const_cast<Block*>(this)->BearingSlot(side); }

Ref<ConfigurableJoint>* Block::JointSlot(BlockSide side) {
    switch (side) {
        case BlockSide::Up: return &UpBearingJoint;
        case BlockSide::Bottom: return &DownBearingJoint;
        case BlockSide::Left: return &LeftBearingJoint;
        case BlockSide::Right: return &RightBearingJoint;
        case BlockSide::Back: return &BackBearingJoint;
        case BlockSide::Forward: return &ForwardBearingJoint;
    }
    return nullptr;
}
const Ref<ConfigurableJoint>* Block::JointSlot(BlockSide side) const { return const_cast<Block*>(this)->JointSlot(side); }

GameObject* Block::GetBearingBySide(BlockSide side) const {
    const auto* slot = BearingSlot(side);
    return slot ? slot->get() : nullptr;
}

ConfigurableJoint* Block::GetJointBySide(BlockSide side) const {
    const auto* slot = JointSlot(side);
    return slot ? slot->get() : nullptr;
}

void Block::SetJointBySide(BlockSide side, ConfigurableJoint* joint) {
    if (auto* slot = JointSlot(side)) *slot = joint;
}

int32_t Block::GetMultiplierBySide(BlockSide side) const {
    return ValidSide(side) ? multipliers_[static_cast<size_t>(side)] : 0;
}

void Block::SetMultiplierBySide(BlockSide side, int32_t value) {
    if (!ValidSide(side)) return;
    multipliers_[static_cast<size_t>(side)] = value;
    // Comes after the store, so the icon is refreshed with the new multiplier already in place.
    RefreshIcon(side);
}

void Block::ToggleMultiplier(BlockSide side) {
    if (!ValidSide(side)) return;
    // Flips the sign: 1 becomes -1 and back, while 0 stays 0.
    SetMultiplierBySide(side, -GetMultiplierBySide(side));
}

void Block::RefreshIcon(BlockSide side) {
    if (GameObject* bearing = GetBearingBySide(side))
        if (auto* b = bearing->GetComponentInChildren<Bearing>(true)) b->UpdateRotationIcon();
}

std::vector<Bearing*> Block::GetListOfBearings() const {
    std::vector<Bearing*> out;
    for (const BlockSide side : kListOrder)
        if (GameObject* bearing = GetBearingBySide(side))
            if (auto* b = bearing->GetComponentInChildren<Bearing>(true)) out.push_back(b);
    return out;
}

std::vector<ConfigurableJoint*> Block::GetListOfBearingJoints() const {
    std::vector<ConfigurableJoint*> out;
    for (const BlockSide side : kListOrder)
        if (ConfigurableJoint* j = GetJointBySide(side)) out.push_back(j);
    return out;
}

BlockSide Block::GetSideByPosition(const Vector3& worldPosition) const {
    const Vector3 p = transform()->InverseTransformPoint(worldPosition);
    const float ax = std::fabs(p.x), ay = std::fabs(p.y), az = std::fabs(p.z);
    // For a local position of (-0.5, 0.2, 0.5), X and Z tie, X wins, and its sign gives Left.
    if (ax >= ay && ax >= az) return p.x < 0 ? BlockSide::Left : BlockSide::Right;
    if (ay >= az) return p.y < 0 ? BlockSide::Bottom : BlockSide::Up;
    if (az >= 0) return p.z < 0 ? BlockSide::Back : BlockSide::Forward;
    Debug::LogWarning("Failed to find side");  // only NaN coordinates get here
    return BlockSide::Up;
}

BlockSide Block::GetSideByTransform(const Transform& t) const { return GetSideByPosition(t.position()); }

GameObject* Block::GetBearing(const Vector3& worldPosition) const {
    return GetBearingBySide(GetSideByPosition(worldPosition));
}

bool Block::IsThereBearing(const GameObject& object) const {
    return GetBearing(object.transform()->position()) != nullptr;
}

bool Block::IsTherePlaceForNewBearingAndNoBlock(const GameObject& object) const {
    const Vector3 worldPos = object.transform()->position();
    // Scaling pushes the point outward from the block's centre, so 0.5 on an axis becomes 0.6. The
    // cell is then computed from a point beyond the face instead of one on its edge.
    const Vector3 local = transform()->InverseTransformPoint(worldPos) * 1.2f;
    const Vector3 beyond = transform()->TransformPoint(local);
    ::Root* root = Root.get();
    if (!root) return false;
    const Point cell = ::Root::CalculatePoint(*root->transform(), beyond);
    const bool cellFree = !root->GetMatrix().contains(cell);
    // The bearing test uses the unscaled position, the cell test the scaled one; both must find
    // nothing.
    return GetBearing(worldPos) == nullptr && cellFree;
}

bool Block::IsNormalBlocked(const Vector3& worldNormal) const {
    for (const Vector3& n : BlockedNormals) {
        const Vector3 w = transform()->TransformVector(n);
        // For vectors of length 1 this accepts dot products above 0.9, which is a deviation of up
        // to about 25 degrees.
        if (std::fabs(Vector3::Dot(worldNormal, w) - 1.0f) < 0.1f) return true;
    }
    return false;
}

void Block::SetSpeed(BlockSide side, float speed) {
    ConfigurableJoint* joint = GetJointBySide(side);
    if (!joint) return;
    // With speed 2 and multiplier -1, the Up face gets (0, -2, 0); a multiplier of 0 gives a
    // standstill.
    const Vector3 wanted = GetSideDirection(side) * (speed * static_cast<float>(GetMultiplierBySide(side)));
    // An unchanged target is not written to the joint again.
    if ((wanted - joint->targetAngularVelocity()).magnitude() > 0.0f) joint->SetTargetAngularVelocity(wanted);
}

void Block::SetBearingRotation(BlockSide side, float angleDegrees) {
    ConfigurableJoint* joint = GetJointBySide(side);
    if (!joint) return;
    // 30 degrees with multiplier -1 on the Right face is a turn of -30 degrees about +X.
    const Quaternion wanted = Quaternion::AngleAxis(static_cast<float>(GetMultiplierBySide(side)) * angleDegrees,
                                                    GetSideDirection(side));
    // The comparison is with the joint's own target and the angle is absolute, so small steps are
    // not lost: they add up until the difference passes 0.1 degrees.
    if (Quaternion::Angle(wanted, joint->targetRotation()) > 0.1f) joint->SetTargetRotation(wanted);
}

void Block::SetBearing(GameObject* bearingObject) {
    if (!bearingObject) return;
    Bearing* bearing = bearingObject->GetComponentInChildren<Bearing>(true);
    if (bearing) {
        if (auto* paintable = bearing->GetComponent<Paintable>()) paintable->MultiBlock = MultiBlock;
        // Mounting again (a repeated call, or the bearing moved to another face) keeps one entry.
        if (::Root* root = Root.get()) {
            auto& list = root->Bearings;
            const bool listed =
                std::any_of(list.begin(), list.end(), [&](const Ref<Bearing>& b) { return b.get() == bearing; });
            if (!listed) list.emplace_back(bearing);
        }
    }
    // Must come before localPosition is read, because that position is relative to the parent.
    if (bearingObject->transform()->parent() != transform()) bearingObject->transform()->SetParent(transform(), true);
    const Vector3 local = bearingObject->transform()->localPosition();
    // GetSideByPosition expects a world position, so the local one is converted first.
    const BlockSide side = GetSideByPosition(transform()->TransformPoint(local));
    // An object moved from another face leaves its old slot, so it never occupies two faces of
    // this block.
    for (const BlockSide other : kListOrder)
        if (auto* slot = BearingSlot(other); other != side && slot->get() == bearingObject) *slot = nullptr;
    if (auto* slot = BearingSlot(side)) *slot = bearingObject;
    if (bearing) {
        // Block and side are set before the icon update, so the bearing already knows its new face
        // by then.
        bearing->ParentBlock = this;
        bearing->Side = side;
        bearing->UpdateRotationIcon();
    }
    if (::MultiBlock* item = MultiBlock.get()) item->ClearCachedHash();
}

void Block::OnDestroy() {
    ::Root* root = Root.get();
    if (!root) return;
    static constexpr BlockSide kDestroyOrder[6] = {BlockSide::Back, BlockSide::Bottom, BlockSide::Forward,
                                                   BlockSide::Up, BlockSide::Left, BlockSide::Right};
    for (const BlockSide side : kDestroyOrder) {
        GameObject* bearingObject = GetBearingBySide(side);
        if (!bearingObject) continue;
        Bearing* b = bearingObject->GetComponentInChildren<Bearing>(true);
        auto& list = root->Bearings;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == b) {
                // Erasing invalidates the iterator, so the loop must end here; SetBearing adds a
                // bearing only once, so one removal is enough.
                list.erase(it);
                break;
            }
        }
    }
}
