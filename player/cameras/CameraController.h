#pragma once
#include "core/SeaGridConstants.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

// The map camera of the sea view: drags pan it (the world follows the finger), pinches zoom it,
// both held within the setup's limits with a 0.5 tolerance that springs back once no finger rests
// on the drag panel; it keeps the sea tiles loaded around the point it looks at.
class CameraController final : public Behaviour {
public:
    static constexpr float kLimitTolerance = SeaGridConstants::CameraMargin;
    static Ref<CameraController> inst;

    Vector3 originLookPos;
    float weight = 0.1f;

    void dragMove(float dx, float dz, float w);
    void pinchMove(float delta);

    Vector3 pendingMove() const { return pendingMove_; }
    float pendingZoom() const { return pendingZoom_; }
    float zoomSum() const { return zoomSum_; }
    float sidewaysDrag() const { return sideways_; }
    float forwardDrag() const { return forward_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Vector3 pendingMove_;
    Ref<Transform> dragPlane_;
    bool is2D_ = true;
    bool ready_ = false;
    float left_ = 0, right_ = 0, forwardLimit_ = 0, back_ = 0, near_ = 0, far_ = 0;
    float sideways_ = 0, forward_ = 0, zoomSum_ = 0, pendingZoom_ = 0;
};
