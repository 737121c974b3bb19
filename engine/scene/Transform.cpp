/*
 * Stores local poses and derives world matrices, rotations and inverses on demand. A pose write
 * ends in Changed, which stamps the node and its ancestors, lists the node in the change journal
 * and marks its subtree dirty. The next world read goes through UpdateWorld, which recomputes only
 * the dirty nodes on the path to it. World-space setters first convert their input into the
 * parent's space, so the local values remain the source of truth. The stamp counter and the
 * journal are shared by all transforms.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/platform/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/detail/Lifecycle.h"
#include "engine/scene/detail/SceneData.h"

namespace {
// Incremented before use, so the first stamp is 1 and a descendantStamp_ of 0 means nothing below
// has changed yet.
std::uint64_t gChangeStamp = 0;

// Bounded so that a program whose physics never looks does not grow it without end.
constexpr size_t kJournalCap = 8192;
// Never destroyed: transforms may outlive static destruction.
std::vector<Transform*>& Journal() {
    static auto* journal = new std::vector<Transform*>;
    return *journal;
}
// While set, Changed lists nothing and the journal stays empty, until TakeChanged or
// DiscardChanged clears the flag.
bool gJournalOverflow = false;
}

Transform::Transform() : changeStamp_(++gChangeStamp) {}

// Removes the entry in constant time by moving the last one into its place: taking B out of A, B,
// C, D leaves A, D, C, and D's index becomes 1. Journal order therefore carries no meaning.
Transform::~Transform() {
    if (journalIndex_ < 0) return;
    std::vector<Transform*>& journal = Journal();
    Transform* last = journal.back();
    journal[static_cast<size_t>(journalIndex_)] = last;
    last->journalIndex_ = journalIndex_;
    journal.pop_back();
}

bool Transform::TakeChanged(std::vector<Transform*>& out) {
    out.clear();
    const bool complete = !gJournalOverflow;
    gJournalOverflow = false;
    // Resetting the indices lets each transform be listed again at its next change. It also means
    // that destroying one no longer removes it from out, so the caller must use the list before
    // that can happen.
    for (Transform* t : Journal()) t->journalIndex_ = -1;
    if (complete) out.swap(Journal());
    Journal().clear();
    return complete;
}

void Transform::DiscardChanged() {
    for (Transform* t : Journal()) t->journalIndex_ = -1;
    Journal().clear();
    gJournalOverflow = false;
}

std::uint64_t Transform::currentChangeStamp() { return gChangeStamp; }

// The maximum along the chain: with stamps 5 here, 9 on the parent and 3 on the root, the result
// is 9.
std::uint64_t Transform::worldChangeStamp() const {
    std::uint64_t s = 0;
    for (const Transform* t = this; t; t = t->parent_) s = std::max(s, t->changeStamp_);
    return s;
}

void Transform::Changed() {
    localDirty_ = true;
    changeStamp_ = ++gChangeStamp;
    for (Transform* p = parent_; p; p = p->parent_) p->descendantStamp_ = changeStamp_;
    if (journalIndex_ < 0 && !gJournalOverflow) {
        std::vector<Transform*>& journal = Journal();
        if (journal.size() < kJournalCap) {
            journalIndex_ = static_cast<int>(journal.size());
            journal.push_back(this);
        } else {
            // DiscardChanged also clears the overflow flag, so the flag must be set after it. This
            // happens when the 8193rd distinct transform changes between two takes.
            DiscardChanged();
            gJournalOverflow = true;
        }
    }
    Invalidate();
}

// Leaves changeStamp_ alone, since this node's own pose did not move.
void Transform::ChildrenChanged() {
    const std::uint64_t stamp = ++gChangeStamp;
    for (Transform* t = this; t; t = t->parent_) t->descendantStamp_ = stamp;
}

void Transform::Invalidate() {
    // A dirty node's whole subtree is dirty (a node is only cleaned after its parent), so the
    // walk stops at nodes already dirty.
    if (worldDirty_) return;
    // An explicit stack avoids deep recursion in tall hierarchies, and keeping it between calls
    // saves allocations.
    static thread_local std::vector<Transform*> stack;
    stack.clear();
    stack.push_back(this);
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        if (t->worldDirty_) continue;
        t->worldDirty_ = true;
        t->inverseDirty_ = true;
        for (const auto& child : t->gameObject_->children_) stack.push_back(child->transform_);
    }
}

// Needs a clean parent, as it reads the parent's cached values directly. inverseDirty_ stays set,
// so the inverse is only computed if worldToLocal is asked for.
void Transform::Recompute() const {
    if (localDirty_) {
        localMatrix_ = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        localDirty_ = false;
    }
    const Matrix4x4& local = localMatrix_;
    if (parent_) {
        localToWorld_ = parent_->localToWorld_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    if (!parent_ || !parent_->worldDirty_) return Recompute();  // the usual case: parent already clean
    // Clean from the highest dirty ancestor down.
    static thread_local std::vector<const Transform*> chain;
    // The walk can stop at the first clean ancestor because nothing above it is dirty. If A is the
    // parent of B, B of C, and all are dirty, the chain is C, B, A and runs backwards as A, B, C.
    chain.clear();
    for (const Transform* t = this; t && t->worldDirty_; t = t->parent_) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Recompute();
}

const Matrix4x4& Transform::worldToLocal() const {
    UpdateWorld();
    if (inverseDirty_) {
        worldToLocal_ = localToWorld_.inverse();
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

Vector3 Transform::position() const {
    UpdateWorld();
    return localToWorld_.GetPosition();
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Changed();
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// World rotation is parent * local, so local is the parent's inverse * world.
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalizing on each write keeps rounding errors from building up over many small rotations.
    localRotation_ = q.normalized();
    Changed();
}

// Writes both values before one Changed call, so the pair costs a single stamp and a single
// invalidation.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q.normalized();
    }
    Changed();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    Changed();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    Changed();
}

// With localScale (-2, 1, 1) and no rotation, right maps to (-2, 0, 0) and its dot product with
// right is -2; a plain length would give 2.
Vector3 Transform::lossyScale() const {
    UpdateWorld();
    // The world matrix's axes measured along the object's own rotated axes (keeps the signs).
    const Quaternion r = worldRotation_;
    return {Vector3::Dot(r * Vector3::right, localToWorld_.MultiplyVector(Vector3::right)),
            Vector3::Dot(r * Vector3::up, localToWorld_.MultiplyVector(Vector3::up)),
            Vector3::Dot(r * Vector3::forward, localToWorld_.MultiplyVector(Vector3::forward))};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the node itself, so this also refuses self-parenting. A cycle would make
    // the walks up parent_ endless.
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("SetParent: \"" + name() + "\" cannot become a child of itself or of its descendant \"" +
                        parent->name() + "\"");
        return;
    }
    detail::Lifecycle::Move(gameObject_, parent, nullptr, worldPositionStays);
}

int Transform::childCount() const { return static_cast<int>(gameObject_->children_.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("GetChild: index " + std::to_string(index) + " out of range for \"" + name() + "\"");
        return nullptr;
    }
    return gameObject_->children_[static_cast<std::size_t>(index)]->transform_;
}

// A linear search. A transform without a parent must be in a scene here, which SetSiblingIndex
// checks before calling.
int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->gameObject_->children_ : gameObject_->scene_->roots;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == gameObject_) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_ && !gameObject_->scene_) return;
    auto& list = parent_ ? parent_->gameObject_->children_ : gameObject_->scene_->roots;
    const int from = GetSiblingIndex();
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) return;
    // Moves one entry and shifts those between. In A, B, C, D, moving index 0 to 2 gives B, C, A,
    // D; moving 2 to 0 then restores the order. Poses are unaffected, so no stamp is taken.
    if (from < to) {
        std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
    } else {
        std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
    }
}

// The oversized index is clamped to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// For "arm/hand" it steps to child "arm", then looks for "hand" below it. An empty path returns
// this transform. The first child with a matching name is final: if only a second "arm" has a
// "hand", the result is nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : t->gameObject_->children_) {
            if (!child->destroying_ && child->name() == part) {
                next = child->transform_;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
        if (path.empty()) return nullptr;  // trailing slash
    }
    return const_cast<Transform*>(t);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* parent) const {
    if (!parent) return false;
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == parent) return true;
    }
    return false;
}

// Taking the last child each time means no remaining sibling has to shift.
void Transform::DetachChildren() {
    while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return localToWorld_.MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocal().MultiplyPoint3x4(p); }

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const {
    UpdateWorld();
    return localToWorld_.MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const { return worldToLocal().MultiplyVector(v); }

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    if (relativeTo == Space::Self) {
        // TransformDirection ignores scale, so a Self translation of length 1 moves one world unit
        // even on an object scaled by 2.
        SetPosition(position() + TransformDirection(translation));
    } else {
        SetPosition(position() + translation);
    }
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angleDeg, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDeg, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angleDeg, axis) * rotation());
    }
}

// Turns the offset from point as well as the orientation: at (1, 0, 0), 180 degrees about up
// around the origin leads to (-1, 0, 0). Both arguments are computed from the old pose before
// anything is written.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    const Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Matrix4x4 Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return worldToLocal(); }
