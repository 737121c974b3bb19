#pragma once
#include <array>

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Light;
class Renderer;

// The showcase camera: circles a point and plays, once per scene load, a fixed sequence of light
// and water effects (phases 0..15; phase 16 ends it).
class CameraFollower final : public Behaviour {
public:
    static constexpr std::array<float, 23> kDurations{3, 4, 4, 4, 2, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};

    Ref<Transform> lookPos;
    float radius = 50.0f;
    float angle = 0.0f;
    Vector3 dir{1, 0, 1};
    float yOff = 30.0f;
    Ref<Transform> water;
    Ref<::Light> light;

    int phase() const { return phase_; }

    void Start() override;
    void Update() override;

private:
    void PhaseAction(float dt);
    int phase_ = 0;
    float timer_ = 0.0f;
    Ref<Renderer> waterRenderer_;
};
