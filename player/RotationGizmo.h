#pragma once

#include <optional>

#include "core/Subscription.h"
#include "core/tools/IDragGizmo.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

class DragPlaceTool;
class Transform;

// The drag companion of a DragPlaceTool: spans the dragged rectangle from the tool's StartMarker to
// where the camera looks, on the marker's plane, and tips that plane with the rotate buttons.
class RotationGizmo final : public IDragGizmo {
public:
    static constexpr float kMaxAngleDeg = 5.0f;

    DragPlaceTool* Owner = nullptr;
    Ref<Transform> CameraTransform;
    bool Swapped = false;

    void Enable() override;
    void Disable() override;
    void UpdateDrag() override;
    void RotateCW();
    void RotateCCW();

    // The point where the ray meets the plane; none when it runs parallel or points away.
    static std::optional<Vector3> RayPlaneIntersection(const Vector3& planePoint, const Vector3& planeNormal,
                                                       const Vector3& origin, const Vector3& direction);
    // The cell offset of a point in the marker's frame: each axis clamped to 15 cells, then floored
    // after adding 0.25.
    static Vector3 CellOffset(const Vector3& local);

private:
    Subscription cw_, ccw_;
};
