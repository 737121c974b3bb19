#pragma once

#include "core/Subscription.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;
struct RaycastHit;

// The aiming preview of a decoration: it stands on the face of a block at a 0.02 grid, its up the
// face normal, turned by Angle about the normal in steps of 2.5 degrees by the rotate events.
class BlockRotationGizmo {
public:
    static constexpr float kRayLength = 8.0f;
    static constexpr float kStep = 2.5f;   // degrees per rotate event
    static constexpr float kGrid = 0.02f;  // position grid in the block's frame
    static constexpr float kLift = 0.01f;  // off the face along the normal

    Ref<Transform> Target;  // the block the preview stands on, or none
    Ref<Transform> CameraTransform;
    Ref<GameObject> PreviewObject;
    int LayerMask = Physics::DefaultRaycastLayers;
    Vector3 HitPoint, HitNormal;
    float Angle = 0;  // kept across selections of the tool

    void Subscribe();
    void Unsubscribe();
    void RotateClockwise();
    void RotateCounterClockwise();

    // One aiming step: the camera's ray, then ApplyHit (or hidden without a hit).
    void AlignToSurface();
    void ApplyHit(const RaycastHit& hit);

private:
    void Hide();
    void Announce() const;

    Subscription cw_, ccw_;
};
