#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class Collider;
class MeshRenderer;

// The shield's bubble as render data: a translucent sphere (its renderer) with a trigger (its
// collider). Ready after its first frame; shown or hidden with a fade-in/out transition or at once;
// a hit makes it glow briefly.
class ShieldEffect final : public Behaviour {
public:
    static constexpr float kTransitionSeconds = 0.5f;
    static constexpr float kFlashSeconds = 0.3f;

    Ref<MeshRenderer> Renderer;
    Ref<::Collider> Collider;
    float Alpha = 0.35f;  // the bubble's opacity when fully shown

    bool ready() const { return ready_; }
    bool shown() const { return shown_; }
    // 0 hidden .. 1 fully shown (the transition's progress).
    float visibility() const { return visibility_; }
    void SetShown(bool show, bool withTransition);
    void PlayHit(const Vector3& point, float strength);
    int hitCount() const { return hits_; }
    const Vector3& lastHitPoint() const { return lastHit_; }

    void Update() override;

private:
    void ApplyLook();
    bool ready_ = false;
    bool shown_ = false;
    bool animate_ = false;
    float visibility_ = 0;
    float flash_ = 0;
    int hits_ = 0;
    Vector3 lastHit_;
};
