#pragma once

#include "core/Subscription.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class MultiBlock;

// Buoyancy of an item: below the scene's water surface it lifts its Root's body at its own position,
// fully 0.25 under water and by sqrt(effect) nearer the surface, damped against the body's motion.
class FloatForce final : public Behaviour {
public:
    Ref<::MultiBlock> MultiBlock;
    float Force = 120;
    float DAMPFER = 0.1f;
    float voxelHalfHeight = 0.25f;

    void Start() override;
    void FixedUpdate() override;

private:
    float waterHeight_ = 0;
};

// A steady push against the body's up axis.
class PushDown final : public Behaviour {
public:
    float DownForce = 0;

    void Start() override;
    void FixedUpdate() override;

private:
    Ref<class Rigidbody> body_;
};

// A slider that sets a PushForward's strength between MinForce and MaxForce.
class PushForwardControl final : public Behaviour {
public:
    Ref<class PushForward> PushForward;
    Ref<class Slider> Slider;
    float MinForce = 0;
    float MaxForce = 7;

    void OnValueChanged(float value);
    void Start() override;
    void OnDestroy() override;

private:
    Subscription sliderSub_;
};
