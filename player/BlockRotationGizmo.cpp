/*
 * Keeps a decoration preview on the aimed face and holds the angle it is turned by. The rotate
 * events change Angle and announce it; the next aiming step applies it to the preview. Target is
 * set only while the preview stands on an item, and losing the aim clears it.
 */
#include "player/BlockRotationGizmo.h"

#include <cmath>

#include "core/EventBus.h"
#include "core/MultiBlock.h"
#include "core/Root.h"
#include "core/events/RotateAngleEventArgs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace {

// The nearest multiple of `grid`; exactly half-way goes to the even multiple.
float Snap(float v, float grid) { return std::nearbyint(v / grid) * grid; }


}  // namespace

void BlockRotationGizmo::Subscribe() {
    cw_ = EventBus::AddListener("RotateCW", [this](const EventArgs&) { RotateClockwise(); });
    ccw_ = EventBus::AddListener("RotateCCW", [this](const EventArgs&) { RotateCounterClockwise(); });
}

void BlockRotationGizmo::Unsubscribe() {
    cw_.Reset();
    ccw_.Reset();
}

// Angle stays within 0 to 360, both ends possible: 357.5 goes to 360, and the next step gives
// 362.5 - 360 = 2.5.
void BlockRotationGizmo::RotateClockwise() {
    Angle += kStep;
    if (Angle > 360) Angle -= 360;
    Announce();
}

// From 0 the step gives -2.5, which wraps to 357.5.
void BlockRotationGizmo::RotateCounterClockwise() {
    Angle -= kStep;
    if (Angle < 0) Angle += 360;
    Announce();
}

void BlockRotationGizmo::Announce() const {
    RotateAngleEventArgs args;
    args.Angle = Angle;
    EventBus::DispatchEvent("RotateAngle", args);
}

void BlockRotationGizmo::Hide() {
    if (GameObject* preview = PreviewObject.get()) preview->SetActive(false);
    Target = nullptr;
}

void BlockRotationGizmo::AlignToSurface() {
    const Transform* camera = CameraTransform.get();
    RaycastHit hit;
    if (!camera || !Physics::Raycast(camera->position(), camera->forward(), hit, kRayLength, LayerMask)) {
        Hide();
        return;
    }
    ApplyHit(hit);
}

void BlockRotationGizmo::ApplyHit(const RaycastHit& hit) {
    HitPoint = hit.point;
    HitNormal = hit.normal;
    MultiBlock* item = MultiBlockProxy::ItemOf(hit.gameObject());
    GameObject* preview = PreviewObject.get();
    if (!item || !preview) {
        Hide();
        return;
    }
    Transform* block = item->transform();
    const Vector3 n = hit.normal.normalized();
    // The point is lifted off the face, then snapped in the block's frame so the grid turns with
    // the block. On an unscaled block, 0.137 along a face is 6.85 grid steps and becomes 7 * 0.02
    // = 0.14.
    Vector3 local = block->InverseTransformPoint(hit.point + n * kLift);
    local = {Snap(local.x, kGrid), Snap(local.y, kGrid), Snap(local.z, kGrid)};
    const Vector3 position = block->TransformPoint(local);

    // Oriented by the block's up axis, or by its right axis on a face the up axis is normal to.
    const Vector3 up = block->up();
    const bool alongUp = (up - n).magnitude() < 0.01f || (up + n).magnitude() < 0.01f;
    const Vector3 reference = position + (alongUp ? block->right() : up);
    // Removing the part along n leaves a direction lying in the face. Had up been kept on a face
    // it is normal to, nothing would remain to look along.
    const Vector3 projected = reference - n * Vector3::Dot(reference - position, n);
    const Quaternion facing = Quaternion::LookRotation(projected - position, n);
    preview->transform()->SetPositionAndRotation(position, Quaternion::AngleAxis(Angle, n) * facing);
    preview->SetActive(true);
    Target = block;
}
