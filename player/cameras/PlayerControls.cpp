/*
 * Moves a walker through its CharacterController and keeps its own vertical speed. Update takes
 * the grounded state left by the last Move, settles the vertical speed, feeds the animator and
 * moves again. The facing comes from outside through SetRotation, which relies on the input_ that
 * Update stored.
 */
#include "player/cameras/PlayerControls.h"

#include "engine/input/Input.h"
#include "engine/input/InputSettings.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "player/cameras/CameraControls.h"

void PlayerControls::Start() {
    animator_ = GetComponentInChildren<Animator>();
    capsule_ = GetComponent<CharacterController>();
    if (GameObject* cam = GameObject::FindWithTag("MainCamera")) orbit_ = cam->GetComponent<CameraControls>();
    if (Animator* a = animator_.get()) ikToken_ = a->AddIKPassListener([this](int) {
        Animator* anim = animator_.get();
        if (!useIK || !anim) return;
        // The weight grows by the frame time per pass up to 0.75, so the head turns gradually;
        // landing sets it back to 0.1.
        lookWeight_ = Mathf::Min(lookWeight_ + Time::deltaTime(), 0.75f);
        anim->SetLookAtWeight(lookWeight_, lookWeight_ / 3.0f, 0.75f, 1.0f, 0.5f);
        const Vector3 forward = orbit_ ? orbit_->transform()->forward() : transform()->forward();
        anim->SetLookAtPosition(transform()->position() + Vector3(0, 1.5f, 0) + forward);
    });
}

void PlayerControls::SetRotation(float yawDegrees) {
    // Without input the walker keeps its facing, so the camera can circle it.
    if (input_.sqrMagnitude() > 0.0f) transform()->SetRotation(Quaternion::Euler(0, yawDegrees, 0));
}

void PlayerControls::Update() {
    CharacterController* cc = capsule_.get();
    Animator* anim = animator_.get();
    const float dt = Time::deltaTime();
    const bool grounded = cc && cc->isGrounded();
    if (anim && anim->GetBool("Ground") != grounded) {
        anim->SetBool("Ground", grounded);
        if (grounded) {
            // The steady downward speed holds the capsule to the ground, and the exact value also
            // marks "was standing" for the test below.
            verticalSpeed_ = -10.0f;
            anim->SetBool("Land", true);
            lookWeight_ = 0.1f;
        } else if (verticalSpeed_ == -10.0f) {
            // Walking off an edge starts the fall from rest. After a jump the speed is no longer
            // -10, so it is left alone.
            verticalSpeed_ = 0.0f;
        }
    }
    grounded_ = grounded;
    if (grounded_) {
        if (InputSettings::HasAction("Jump") && InputSettings::GetAction("Jump", ActionEvent::Down)) {
            if (anim) anim->SetBool("Jump", true);
            verticalSpeed_ = jumpHeight;
        }
    } else {
        verticalSpeed_ -= gravity * dt;
    }
    input_ = Vector3(Input::GetAxisRaw("Horizontal"), 0, Input::GetAxisRaw("Vertical"));
    if (anim) {
        // The damping step is larger for less input: 2.5 * dt with no key held, 1.5 * dt with one
        // axis full, so the animation settles faster on release.
        const float step = (2.5f - input_.magnitude()) * dt;
        anim->SetFloat("Horizontal", input_.x, 0.1f, step);
        anim->SetFloat("Vertical", input_.z, 0.1f, step);
    }
    Vector3 velocity = input_.normalized() * 5.0f;
    if (input_.z < 0) velocity *= 0.75f;
    if (cc) cc->Move(transform()->rotation() * Vector3(velocity.x, verticalSpeed_, velocity.z) * dt);
}
