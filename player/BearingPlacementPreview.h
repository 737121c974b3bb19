#pragma once

#include "engine/physics/Physics.h"
#include "engine/scene/Ref.h"

class GameObject;
class Transform;
struct RaycastHit;

// Aims the bearing tool: the preview stands a quarter cell out from the aimed face of a block, and
// shows only where that face has room for a bearing.
class BearingPlacementPreview {
public:
    static constexpr float kRayLength = 8.0f;

    Ref<Transform> Target;  // the cell block the preview stands on, or none
    Ref<Transform> CameraTransform;
    Ref<GameObject> PreviewObject;
    int LayerMask = Physics::DefaultRaycastLayers;

    void UpdateTarget();
    void ApplyHit(const RaycastHit& hit);

private:
    void Disable();
};
