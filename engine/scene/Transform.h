#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Space.h"

// Position, rotation and scale of a GameObject, relative to its parent, and the hierarchy.
// World values are cached; a change invalidates the cache of the subtree (lazily recomputed).
// world = parent.localToWorld * TRS(localPosition, localRotation, localScale);
// rotation() = parent.rotation() * localRotation() (scale and skew do not enter rotations).
class Transform final : public Component {
public:
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(const Vector3& position);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& rotation);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale);
    // World scale along the object's own axes (approximate under skew from non-uniform parents).
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& deg) { SetRotation(Quaternion::Euler(deg)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Quaternion::Euler(deg)); }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose (local values are recomputed); false keeps the
    // local values. Parenting under itself or a descendant is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;  // nullptr (logged) when out of range
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);       // clamped to the sibling range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Descendant by a path of child names, "arm/hand"; nullptr when missing.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    // True for parent itself and for each of its descendants.
    bool IsChildOf(const Transform* parent) const;
    void DetachChildren();

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;  // rotation only
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;     // rotation and scale
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulers, Space relativeTo = Space::Self);
    void Rotate(float xDeg, float yDeg, float zDeg, Space relativeTo = Space::Self) {
        Rotate(Vector3(xDeg, yDeg, zDeg), relativeTo);
    }
    void Rotate(const Vector3& axis, float angleDeg, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    // Change tracking for other modules (physics syncs bodies and rebuilds compounds by it).
    // Every change of this transform's local pose or parent takes a new stamp from one global,
    // increasing counter. localChangeStamp() is this node's latest; worldChangeStamp() is the
    // latest along the chain to the root, so it moves whenever the world pose may have moved.
    // Compare against Transform::currentChangeStamp() taken after your own writes.
    // descendantChangeStamp() is the latest stamp of a change strictly below this node: a
    // descendant's local pose, or a child added or removed anywhere below (that takes a new stamp
    // too). While it has not moved, no descendant moved relative to this node, so a module watching
    // a subtree need not visit it.
    std::uint64_t localChangeStamp() const { return changeStamp_; }
    std::uint64_t worldChangeStamp() const;
    std::uint64_t descendantChangeStamp() const { return descendantStamp_; }
    static std::uint64_t currentChangeStamp();

    // A journal of the transforms whose local pose or parent changed, for the one module (physics)
    // that would otherwise poll every object it watches. Each changed transform is listed once;
    // a destroyed one leaves the list. TakeChanged() moves the list into `out` and empties it; it
    // returns false when the journal overflowed since the last take (then `out` is empty and the
    // caller must look at everything). DiscardChanged() empties it without a look.
    static bool TakeChanged(std::vector<Transform*>& out);
    static void DiscardChanged();

private:
    friend class GameObject;
    friend struct detail::Lifecycle;
    Transform();
    Transform(const Transform&) = delete;

    void Changed();        // local pose changed: stamp, invalidate subtree
    void ChildrenChanged();  // a child came or went: a new descendant stamp here and above
    void Invalidate();     // world caches of this subtree are stale
    void UpdateWorld() const;
    void Recompute() const;  // this node's world values from its clean parent
    const Matrix4x4& worldToLocal() const;

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1.0f, 1.0f, 1.0f};
    Transform* parent_ = nullptr;
    std::uint64_t changeStamp_ = 0;
    std::uint64_t descendantStamp_ = 0;
    int journalIndex_ = -1;  // place in the change journal, -1 when not listed
    mutable Matrix4x4 localToWorld_{};
    mutable Matrix4x4 worldToLocal_{};
    mutable Quaternion worldRotation_{};
    // The local TRS, kept while only an ancestor moves.
    mutable Matrix4x4 localMatrix_{};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable bool localDirty_ = true;
};
