/*
 * Animates the bubble's visibility and its hit flash. SetShown and PlayHit set the targets, Update
 * moves visibility_ and flash_ towards them over time, and ApplyLook copies the result to the
 * collider, renderer and material. The effect reports ready only once Update has run, which is
 * what Shield waits for.
 */
#include "blocks/shield/ShieldEffect.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"

// With a transition, visibility_ keeps its present value, so reversing halfway continues from
// there instead of jumping.
void ShieldEffect::SetShown(bool show, bool withTransition) {
    shown_ = show;
    animate_ = withTransition;
    if (!withTransition) visibility_ = show ? 1.0f : 0.0f;
    ApplyLook();
}

void ShieldEffect::PlayHit(const Vector3& point, float strength) {
    ++hits_;
    lastHit_ = point;
    // A weaker hit cannot dim a stronger flash still fading: 0.3 arriving at 0.8 leaves 0.8.
    flash_ = std::max(flash_, std::clamp(strength, 0.0f, 1.0f));
    ApplyLook();
}

void ShieldEffect::Update() {
    ready_ = true;  // after its first frame
    const float dt = Time::deltaTime();
    bool changed = false;
    if (animate_) {
        const float target = shown_ ? 1.0f : 0.0f;
        const float step = dt / kTransitionSeconds;
        // Clamping to the target makes the equality test below exact: 0.95 plus a step of 0.1
        // becomes 1, and the animation ends.
        visibility_ = visibility_ < target ? std::min(visibility_ + step, target) : std::max(visibility_ - step, target);
        if (visibility_ == target) animate_ = false;
        changed = true;
    }
    if (flash_ > 0) {
        flash_ = std::max(0.0f, flash_ - dt / kFlashSeconds);
        changed = true;
    }
    if (changed) ApplyLook();
}

void ShieldEffect::ApplyLook() {
    // The collider follows the requested state at once, while the renderer stays on until the fade
    // reaches 0: a bubble being hidden stops colliding before it disappears.
    if (::Collider* c = Collider.get()) c->SetEnabled(shown_);
    MeshRenderer* r = Renderer.get();
    if (!r) return;
    r->SetEnabled(visibility_ > 0);
    if (auto m = r->material()) {
        Color c = m->color();
        c.a = Alpha * visibility_;
        m->SetColor(c);
        m->SetColor("_EmissionColor", Color(0.3f, 0.7f, 1.0f, 1) * flash_);
    }
}
