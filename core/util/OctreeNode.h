#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/util/ExportStack.h"
#include "core/util/TriangleBoxIntersection.h"
#include "engine/math/Vector3.h"

/// Limit on how far fills may grow a tree: `nodes` counts the nodes created so far (the caller starts it at
/// 1 for the root), and a split that would pass `maxNodes` is refused.
struct OctreeGrowth {
    std::uint64_t nodes = 1;
    std::uint64_t maxNodes = UINT64_MAX;
};

/// A cube of an octree over values of T. Child i covers the octant whose x half is the upper one when bit 0
/// of i is set, y when bit 1 is set, z when bit 2 is set; children tile their parent exactly. Fills only ever
/// split nodes; `ClearChildren` is the only way back.
template <class T>
class OctreeNode {
public:
    using ChildArray = std::array<OctreeNode, 8>;

    OctreeNode() = default;
    OctreeNode(const Vector3& origin, float size, T value) : origin_(origin), size_(size), value_(value) {}

    OctreeNode(const OctreeNode&) = delete;
    OctreeNode& operator=(const OctreeNode&) = delete;
    OctreeNode(OctreeNode&&) noexcept = default;
    OctreeNode& operator=(OctreeNode&&) noexcept = default;

    /// Minimum corner.
    const Vector3& Origin() const { return origin_; }
    const Vector3& Min() const { return origin_; }
    float Size() const { return size_; }
    const T& Value() const { return value_; }
    void SetValue(T value) { value_ = value; }
    /// The eight children, or nullptr for a leaf.
    ChildArray* Children() { return children_.get(); }
    const ChildArray* Children() const { return children_.get(); }
    bool IsLeaf() const { return children_ == nullptr; }
    Vector3 Center() const { return origin_ + Vector3(size_, size_, size_) * 0.5f; }
    Vector3 MaxCorner() const { return origin_ + Vector3(size_, size_, size_); }
    Vector3 Max() const { return MaxCorner(); }

    /// Eight new leaves holding `childValue`; the node's own value stays. Existing children are replaced.
    void Subdivide(T childValue) {
        const float half = size_ * 0.5f;
        auto children = std::make_unique<ChildArray>();
        for (int i = 0; i < 8; ++i) {
            const Vector3 offset((i & 1) ? half : 0.0f, (i & 2) ? half : 0.0f, (i & 4) ? half : 0.0f);
            (*children)[i] = OctreeNode(origin_ + offset, half, childValue);
        }
        children_ = std::move(children);
    }
    void Split(T childValue) { Subdivide(childValue); }
    void ClearChildren() { children_.reset(); }

    /// The child whose octant holds p; a point on a splitting plane belongs to the upper child. Needs children.
    OctreeNode& GetChild(const Vector3& p) { return (*children_)[ChildIndex(p)]; }
    const OctreeNode& GetChild(const Vector3& p) const { return (*children_)[ChildIndex(p)]; }

    /// Follows `GetChild` down to a leaf; p is not checked against this node's cube.
    const OctreeNode& GetLeaf(const Vector3& p) const {
        const OctreeNode* node = this;
        while (!node->IsLeaf()) node = &node->GetChild(p);
        return *node;
    }

    /// Half-open: lower faces belong to the cube, upper faces do not.
    bool Contains(const Vector3& p) const {
        const Vector3 hi = MaxCorner();
        return origin_.x <= p.x && p.x < hi.x && origin_.y <= p.y && p.y < hi.y && origin_.z <= p.z && p.z < hi.z;
    }

    /// Exact test against the closed cube; touching counts.
    bool IntersectsTriangle(const Vector3& a, const Vector3& b, const Vector3& c) const {
        return TriangleBoxIntersection::Overlaps(origin_, MaxCorner(), a, b, c);
    }

    /// Bit i set when the triangle's bounding box reaches child i's octant on all three axes; a vertex exactly
    /// on the centre plane reaches only the upper half.
    std::uint8_t GetChildMask(const Vector3& a, const Vector3& b, const Vector3& c) const {
        const Vector3 centre = Center();
        bool lower[3], upper[3];
        for (int k = 0; k < 3; ++k) {
            lower[k] = a[k] < centre[k] || b[k] < centre[k] || c[k] < centre[k];
            upper[k] = a[k] >= centre[k] || b[k] >= centre[k] || c[k] >= centre[k];
        }
        // Children by index bit: x is bit 0, y bit 1, z bit 2 (set = upper half).
        const unsigned x = (lower[0] ? 0x55u : 0u) | (upper[0] ? 0xAAu : 0u);
        const unsigned y = (lower[1] ? 0x33u : 0u) | (upper[1] ? 0xCCu : 0u);
        const unsigned z = (lower[2] ? 0x0Fu : 0u) | (upper[2] ? 0xF0u : 0u);
        return static_cast<std::uint8_t>(x & y & z);
    }
    std::uint8_t TriangleChildMask(const Vector3& a, const Vector3& b, const Vector3& c) const {
        return GetChildMask(a, b, c);
    }

    /// Marks with `filled` every cell of edge <= resolution, reached by halving from `start`, that the
    /// triangle's bounding box reaches; new nodes on the way hold `empty`. Only `start` gets the exact
    /// triangle test. With a growth limit, returns false (leaving the tree partly filled) when a split would
    /// pass it; true otherwise.
    static bool FillTriangle(OctreeNode& start, const Vector3& a, const Vector3& b, const Vector3& c,
                             double resolution, T empty, T filled, OctreeGrowth* growth = nullptr) {
        if (!start.IntersectsTriangle(a, b, c)) return true;
        ExportStack<OctreeNode*> work;
        work.Push(&start);
        while (!work.IsEmpty()) {
            OctreeNode* node = work.Pop();
            if (resolution >= static_cast<double>(node->size_)) {
                node->value_ = filled;
                continue;
            }
            if (node->IsLeaf()) {
                if (growth != nullptr) {
                    if (growth->nodes + 8 > growth->maxNodes) return false;
                    growth->nodes += 8;
                }
                node->Subdivide(empty);
            }
            const std::uint8_t mask = node->GetChildMask(a, b, c);
            for (int i = 0; i < 8; ++i) {
                if (mask & (1u << i)) work.Push(&(*node->children_)[i]);
            }
        }
        return true;
    }

    bool FillTriangle(const Vector3& a, const Vector3& b, const Vector3& c, double resolution, T empty, T filled,
                      OctreeGrowth* growth = nullptr) {
        return FillTriangle(*this, a, b, c, resolution, empty, filled, growth);
    }
    bool InsertTriangle(const Vector3& p, const Vector3& q, const Vector3& r, double minSize, T childValue, T value,
                        OctreeGrowth* growth = nullptr) {
        return FillTriangle(*this, p, q, r, minSize, childValue, value, growth);
    }

private:
    int ChildIndex(const Vector3& p) const {
        const Vector3 c = Center();
        return (p.x >= c.x ? 1 : 0) + (p.y >= c.y ? 2 : 0) + (p.z >= c.z ? 4 : 0);
    }

    Vector3 origin_;
    float size_ = 0.0f;
    std::unique_ptr<ChildArray> children_;
    T value_{};
};
