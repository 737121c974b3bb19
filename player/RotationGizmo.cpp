/*
 * Turns the camera's view into a dragged box for the owning DragPlaceTool. UpdateDrag meets the
 * view ray with the plane through the StartMarker, rounds the hit to whole cells in the marker's
 * frame and writes the preview's pose and the start and end positions to the owner. The rotate
 * events, heard between Enable and Disable, tip the marker and so change the plane of the next
 * update.
 */
#include "player/RotationGizmo.h"

#include <algorithm>
#include <cmath>

#include "core/EventBus.h"
#include "core/tools/DragPlaceTool.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void RotationGizmo::Enable() {
    cw_ = EventBus::AddListener("RotateCW", [this](const EventArgs&) { RotateCW(); });
    ccw_ = EventBus::AddListener("RotateCCW", [this](const EventArgs&) { RotateCCW(); });
}

void RotationGizmo::Disable() {
    cw_.Reset();
    ccw_.Reset();
}

// The axis alternates with Swapped, which both directions flip, so one direction undoes the other.
// From false, RotateCW turns +90 about z and sets Swapped; RotateCCW then turns -90 about z and
// clears it.
void RotationGizmo::RotateCW() {
    if (Transform* marker = Owner ? Owner->StartMarker.get() : nullptr)
        marker->Rotate(Swapped ? Vector3(90, 0, 0) : Vector3(0, 0, 90), Space::Self);
    Swapped = !Swapped;
}

void RotationGizmo::RotateCCW() {
    if (Transform* marker = Owner ? Owner->StartMarker.get() : nullptr)
        marker->Rotate(Swapped ? Vector3(0, 0, -90) : Vector3(-90, 0, 0), Space::Self);
    Swapped = !Swapped;
}

std::optional<Vector3> RotationGizmo::RayPlaneIntersection(const Vector3& planePoint, const Vector3& planeNormal,
                                                           const Vector3& origin, const Vector3& direction) {
    const float denom = Vector3::Dot(planeNormal, direction);
    if (std::fabs(denom) < 1e-6f) return std::nullopt;
    const float t = Vector3::Dot(planePoint - origin, planeNormal) / denom;
    if (t < 0) return std::nullopt;
    return origin + direction * t;
}

Vector3 RotationGizmo::CellOffset(const Vector3& local) {
    const auto cell = [](float c) {
        // Clamping comes before the floor, so -20 becomes -15, then -14.75, then -15. Adding 0.25
        // moves the cell borders: 2.7 gives 2, 2.8 gives 3, -0.2 gives 0 and -0.3 gives -1.
        const float clamped = std::min(std::fabs(c), float(DragPlaceTool::kMaxOffset));
        return std::floor((c < 0 ? -clamped : clamped) + 0.25f);
    };
    return {cell(local.x), cell(local.y), cell(local.z)};
}

void RotationGizmo::UpdateDrag() {
    Transform* marker = Owner ? Owner->StartMarker.get() : nullptr;
    const Transform* camera = CameraTransform.get();
    if (!marker || !camera) return;
    const auto show = [this](bool shown) {
        if (GameObject* box = Owner->DragPreview.get()) box->SetActive(shown);
        if (GameObject* arrow = Owner->DragArrow.get()) arrow->SetActive(shown);
    };
    Vector3 normal = marker->up();
    if (Vector3::Dot(normal, camera->forward()) > 0) normal = -normal;  // faces the viewer
    const auto hit = RayPlaneIntersection(marker->position(), normal, camera->position(), camera->forward());
    if (!hit || Vector3::Angle(*hit - camera->position(), camera->forward()) >= kMaxAngleDeg) {
        // Only the preview is hidden; the owner's StartPosition and EndPosition keep their last
        // values.
        show(false);
        return;
    }
    const Vector3 offset = CellOffset(marker->InverseTransformPoint(*hit));
    // Counts both end cells and keeps the sign: an offset of 3 gives 4, 0 gives 1 and -2 gives -3.
    const auto size = [](float o) { return o >= 0 ? o + 1 : o - 1; };
    show(true);
    if (GameObject* box = Owner->DragPreview.get()) {
        // The box is centred halfway between the start and end cells: an offset of 3 puts it at
        // 1.5 in the marker's frame, with a scale of 4 * 0.5 = 2.
        box->transform()->SetPositionAndRotation(marker->TransformPoint(offset * 0.5f), marker->rotation());
        box->transform()->SetLocalScale(Vector3(size(offset.x), size(offset.y), size(offset.z)) * 0.5f);
    }
    Owner->StartPosition = marker->position();
    Owner->EndPosition = marker->TransformPoint(offset);
}
