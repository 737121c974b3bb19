#pragma once

#include "core/Subscription.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;
struct RaycastHit;

// Aims a placing tool: casts the view ray, snaps the ghost to the grid of the item face or ground it
// falls on, turns it to one of that grid's axes plus the player's quarter turns, and remembers the
// surface under it (Target). One per placing tool.
class PlacementPreview {
public:
    PlacementPreview() = default;
    PlacementPreview(Transform* view, GameObject* previewObject, int rayLayers)
        : ViewTransform(view), PreviewObject(previewObject), RayLayers(rayLayers) {}

    Ref<Transform> Target;  // Block under the ghost, or the ground collider; none when no valid surface
    Ref<Transform> ViewTransform;
    Ref<GameObject> PreviewObject;
    int RayLayers = Physics::DefaultRaycastLayers;
    Vector3 LastHitPoint;
    Vector3 LastHitNormal;
    float Angle = 0;  // degrees about the surface normal, in steps of 90; kept across tool changes

    static constexpr float kRayLength = 8.0f;

    // Listens to "RotateCW"/"RotateCCW" while the owning tool is current.
    void Enable();
    void Disable();
    // Every physics step of the tool.
    void UpdateTarget();
    // Every frame of the tool; reports the ghost's pose while the tutorial runs.
    void ReportPosition() const;
    void RotateClockwise();
    void RotateCounterClockwise();

    // Ghost placement for a known hit (UpdateTarget after its ray; tests and scripted aiming).
    void ApplyHit(const RaycastHit& hit);

    // The axis of `frame` (or its negation) nearest to `direction` within the plane basis that the
    // surface normal `n` selects; `tolerance` is the axis equality distance.
    static Vector3 SnapDirection(const Vector3& direction, const Vector3& n, const Transform& frame, float tolerance);

private:
    void Hide();
    void Show(const Vector3& position, const Quaternion& rotation);
    // `frame` gives the face's axes (the hit body's, or the block's for a bearing).
    void OnItemFace(const Vector3& point, const Vector3& normal, Transform& item, const Transform* frame);
    void OnGround(const RaycastHit& hit, Transform& ground);

    Subscription rotateCw_, rotateCcw_;
};
