/*
 * Stores a line's points and computes the world box around them; enabling, disabling and
 * destruction keep its entry in the shared line list up to date. Single-point access checks the
 * index first, so a bad one never reaches the vector.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/detail/RegistryLists.h"
#include "engine/scene/Transform.h"

LineRenderer::~LineRenderer() { detail::LineRendererList().Remove(registrySlot_); }

void LineRenderer::SetPositionCount(int count) { positions_.resize(size_t(std::max(count, 0)), Vector3::zero); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) positions_[size_t(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[size_t(index)] : Vector3::zero;
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Bounds(transform()->position(), Vector3::zero);
    // Points are transformed before the min and max are taken, so the box stays tight under
    // rotation.
    const Matrix4x4 m = useWorldSpace ? Matrix4x4::identity : transform()->localToWorldMatrix();
    // Seeded with a real point, since starting at zero would pull the origin into the box.
    Vector3 mn = m.MultiplyPoint3x4(positions_[0]), mx = mn;
    for (const Vector3& p : positions_) {
        const Vector3 w = m.MultiplyPoint3x4(p);
        mn = Vector3::Min(mn, w);
        mx = Vector3::Max(mx, w);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

void LineRenderer::OnEnable() { detail::LineRendererList().Add(this, registrySlot_); }
void LineRenderer::OnDisable() { detail::LineRendererList().Remove(registrySlot_); }
