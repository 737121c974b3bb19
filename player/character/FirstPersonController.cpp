/*
 * Runs the local player's body: movement in FixedUpdate, view in Update, velocity analysis in
 * LateUpdate. They feed each other: PhysicsStep leaves velocity_, AnalyseVelocity turns it into
 * direction factors, and later physics steps scale their speed by them. moveVector_ lasts from
 * step to step, which carries jumps and falls. A jump input leaves a request for a grounded step
 * to consume, trigger events switch climbing on and off, and crouching runs as a coroutine guarded
 * by crouchTransition_.
 */
#include "player/character/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "core/EventBus.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Waits.h"
#include "player/AngleMath.h"
#include "player/PlayerLayers.h"
#include "player/character/FootstepSounds.h"
#include "player/character/HeadBob.h"
#include "player/character/IDamageReceiver.h"
#include "player/character/Ladder.h"
#include "player/character/LocalPlayerCreatedEventArgs.h"
#include "player/characters/CharacterCatalogue.h"
#include "player/characters/CharactersManager.h"
#include "player/input/SmartInputManager.h"
#include "player/online/ILocalPlayers.h"

namespace {

void SetLayerRecursively(GameObject* obj, int layer) {
    obj->SetLayer(layer);
    Transform* t = obj->transform();
    for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

float Yaw(const Transform& t) { return t.eulerAngles().y; }

}  // namespace

// The player's own layer is left out, so that ground and headroom casts starting inside the
// capsule do not hit the player.
FirstPersonController::FirstPersonController()
    : groundMask(Physics::DefaultRaycastLayers & ~(1 << PlayerLayers::Of(PlayerLayers::Player))) {}

CallbackToken FirstPersonController::AddCrouchedChangedListener(std::function<void(bool)> fn) {
    const uint64_t id = nextListenerId_++;
    crouchListeners_->push_back({id, std::move(fn)});
    // The token holds the list weakly, so it may outlive the controller: dropping it then finds no
    // list and does nothing.
    std::weak_ptr<std::vector<CrouchListener>> weak = crouchListeners_;
    return CallbackToken([weak, id] {
        if (auto list = weak.lock())
            list->erase(std::remove_if(list->begin(), list->end(), [id](const CrouchListener& l) { return l.id == id; }),
                        list->end());
    });
}

void FirstPersonController::Awake() {
    gameObject()->SetLayer(PlayerLayers::Of(PlayerLayers::Player));
    input_ = GetComponent<SmartInputManager>();
    capsule_ = GetComponent<CharacterController>();
    if (CharacterController* cc = capsule_.get()) {
        standingHeight_ = cc->height();
        const Vector3 c = cc->center();
        // A centre at half the height puts the capsule's foot at the transform's origin: height 2
        // gives y = 1. Crouching and the camera height in Look build on this.
        standingCenter_ = Vector3(c.x, standingHeight_ * 0.5f, c.z);
        cc->SetCenter(standingCenter_);
    }
    footsteps_ = GetComponent<FootstepSounds>();
    headBob_ = GetComponent<HeadBob>();
    LoadCharacter();
}

void FirstPersonController::LoadCharacter() {
    // The registry hands out only listed ids, so the resource path never carries outside text.
    const std::string id = CharactersManager::Get().GetCurrentCharacterId();
    GameObject* model = Instantiate(std::string(CharacterCatalogue::kResourcePrefix) + id, transform(),
                                    transform()->position(), transform()->rotation());
    if (model) {
        model->SetName(id);  // the model's CharacterInfo tells its id by its name
        model->SetActive(true);
        Animator = model->GetComponent<::Animator>();
        if (!Animator) Animator = model->GetComponentInChildren<::Animator>();
        // The first-person camera leaves this layer out; the seat's following camera shows it whole.
        SetLayerRecursively(model, PlayerLayers::Of(PlayerLayers::Player));
    }
    // The event goes out even if no model could be created; SetLocalPlayer then receives null.
    LocalPlayerCreatedEventArgs args;
    args.PlayerTransform = transform();
    args.CharacterId = id;
    args.Nickname = PlayerPrefs::GetString("nickname", "undefined");
    EventBus::DispatchEvent("OnlinePlayLocalPlayerCreated", args);
    if (ILocalPlayers* registry = ILocalPlayers::Current()) {
        registry->SetLocalPlayer(model);
        registry->SetLocalParentObject(transform());
    }
}

void FirstPersonController::Start() {
    if (Camera* cam = GetComponentInChildren<Camera>(true)) camera_ = cam->transform();
    // Starting from the present yaw keeps the first Look from swinging the body round.
    lookRotation.x = Yaw(*transform());
    const float cameraYaw = camera_ ? camera_->localEulerAngles().y : 0.0f;
    lookRotation.y = cameraYaw;
    nativeRotation_ = Quaternion::AngleAxis(cameraYaw, Vector3::up);
}

void FirstPersonController::FixedUpdate() { PhysicsStep(); }

void FirstPersonController::PhysicsStep() {
    CharacterController* cc = capsule_.get();
    if (!cc) return;
    Transform* body = transform();
    ::Animator* anim = Animator.get();
    const float dt = Time::fixedDeltaTime();

    // 1. Grounded is what the last move reported.
    isGrounded_ = cc->isGrounded();
    if (anim && anim->GetBool("Ground") != isGrounded_) anim->SetBool("Ground", isGrounded_);
    // previouslyGrounded_ is written at the end of the preceding step, so this holds for just the
    // one step in which contact returns.
    const bool landed = !previouslyGrounded_ && isGrounded_;
    if (landed && anim) anim->SetBool("Land", true);

    // 2. Fall tracking, before movement.
    fall_.threshold = fallingDistanceToDamage;
    fall_.multiplier = fallingDamageMultiplier;
    if (const auto damage = fall_.Step(isGrounded_, isClimbing_, body->position().y)) SendDamage(*damage);
    // Tested every step, in the air too: a body that left the world would otherwise fall for ever.
    if (body->position().y < kResetBelowHeight) {
        // Moving the body alone would keep its falling speed and the measured distance, and the
        // next landing would deal damage for the drop out of the world.
        body->SetPosition(kResetPosition);
        moveVector_.y = 0.0f;
        fall_.Reset();
    }

    // 3. Movement.
    const SmartInputManager* in = input_.get();
    const float ts = Time::timeScale();
    const float h = (in ? in->MoveX() : 0.0f) * ts;
    const float v = (in ? in->MoveY() : 0.0f) * ts;
    // Standing still and pure sideways input count as forward too, so a sideways run is possible;
    // v at -0.1 or below ends it.
    isMoveForward_ = v > -0.1f;
    isRunning_ = in && in->IsRunning() && isMoveForward_ && canRun && !isCrouched_;
    if (anim) anim->SetBool("Running", isRunning_);

    float speed = isRunning_ ? runSpeed : walkSpeed;
    // The first matching state sets the factor, and the others are skipped. falling() is true
    // during a jump as well, hence the extra isJumping_ test. In the air the result feeds only
    // targetSpeed_ and speedPercent_, since moveVector_ is not rebuilt there.
    if (isClimbing_) speed *= climbingSpeed;
    else if (isCrouched_) speed *= crouchSpeed;
    else if (fall_.falling() && !isJumping_) speed *= inAirSpeed;
    // The factors tell which way the body really moved at the last analysis, not where the stick
    // points now.
    if (forwardFactor_ < 0.0f) speed *= AngleMath::FadeFactor(backwardsSpeed, forwardFactor_);
    speed *= AngleMath::FadeFactor(sidewaysSpeed, sidewaysFactor_);
    targetSpeed_ = speed;

    // Movement follows the camera's heading; without a camera the body's own heading serves.
    const Transform* cam = camera_ ? camera_.get() : body;
    const Quaternion yaw = Quaternion::AngleAxis(Yaw(*cam), Vector3::up);
    Vector3 wish = yaw * Vector3(0, 0, v) + yaw * Vector3(h, 0, 0);
    // Caps the length at 1 without stretching a light push: (1, 1) with length 1.41 becomes 1,
    // while 0.3 stays 0.3.
    wish = wish.normalized() * std::min(wish.magnitude(), 1.0f);

    if (isClimbing_) {
        const Ladder* ladder = ladder_.get();
        if (v > -0.1f && ladder) {
            const float fy = cam->forward().y;
            // Climbing follows the view: with the camera tilted steeply down, to a forward y of
            // -0.4 or less, a forward push climbs down instead of up.
            wish = ladder->up() * (fy > -0.4f ? v : -v) + yaw * Vector3(h, 0, 0);
            // Adds a full unit along the camera's heading. At the foot, looking down, it lets the
            // body walk off the ladder; above the ground it presses the body the way the player
            // faces.
            if ((fy <= -0.4f && isGrounded_) || (fy > -0.4f && !isGrounded_)) wish += yaw * Vector3(0, 0, 1);
        }
        moveVector_ = wish * speed;
    } else if (isGrounded_) {
        RaycastHit hit;
        // On a miss floorHit_ keeps the last surface, which the jump, landing and step sounds
        // still use.
        if (Physics::SphereCast(body->position() + cc->center(), cc->radius(), Vector3::down, hit, cc->height() * 0.5f,
                                groundMask, QueryTriggerInteraction::Ignore))
            floorHit_ = hit;
        moveVector_ = wish * speed;
        // A constant downward speed keeps contact on slopes and small steps, where the body would
        // otherwise leave the ground again and again.
        moveVector_.y = -10.0f;
        if (jumpRequested_) {
            if (FootstepSounds* f = footsteps_.get()) f->PlayJump(floorHit_);
            // The request is spent here, and isJumping_ then blocks another until landing clears
            // it; OnJumpInput tests both.
            jumpRequested_ = false;
            isJumping_ = true;
            moveVector_.y = jumpForce;
            if (anim) anim->SetBool("Jump", true);
        }
        floorDistance_ = 0.0f;
    } else {
        // Input has no effect in the air: the horizontal move keeps its take-off value.
        moveVector_ += Physics::gravity() * gravityMultiplier * dt;
        RaycastHit hit;
        if (Physics::Raycast(body->position(), Vector3::down, hit, Mathf::Infinity, groundMask,
                             QueryTriggerInteraction::Ignore))
            floorDistance_ = hit.distance < 0.0001f ? 0.0f : hit.distance;
    }

    // With canWalk off there is no move at all, so gravity does not act on the body either.
    if (canWalk) {
        // Pushes wait for the move's flags: a contact of a move that touched only ground below
        // (standing on a body) pushes nothing.
        moving_ = true;
        lastFlags_ = cc->Move(moveVector_ * dt);
        moving_ = false;
        ApplyPushes();
    }

    velocity_ = cc->velocity();
    // Off the ladder vertical speed is dropped, so a fall does not count as walking for the head
    // bob, the step sounds or isMoving_.
    if (!isClimbing_) velocity_.y = 0.0f;
    velocitySize_ = velocity_.magnitude();
    speedPercent_ = speed > 0.0f ? velocitySize_ / speed : 0.0f;
    isMoving_ = velocitySize_ > 0.01f && (isClimbing_ || isGrounded_);

    // 4. Animation of the stick input.
    if (anim && in) {
        const float len = Vector3(in->MoveX(), 0, in->MoveY()).magnitude();
        const float step = (2.5f - len) * Time::deltaTime();
        anim->SetFloat("Horizontal", in->MoveX(), 0.1f, step);
        anim->SetFloat("Vertical", in->MoveY(), 0.1f, step);
    }

    // 5. Step sounds on the head-bob cycle.
    HeadBob* bob = headBob_.get();
    if (bob) bob->Advance(velocitySize_, isGrounded_ || isClimbing_, dt);
    const float cycle = bob ? bob->cycle() : 0.0f;
    if (landed) {
        if (FootstepSounds* f = footsteps_.get()) f->PlayLand(floorHit_);
        isJumping_ = false;
        moveVector_.y = 0.0f;
        // Landing pushes the next step sound a full interval away, so it does not follow right on
        // the landing sound. At cycle 1.2 with an interval of 0.5 it is due after 1.7.
        nextStep_ = cycle + stepInterval;
    } else if (nextStep_ < cycle) {
        nextStep_ = cycle + stepInterval;
        if (isGrounded_) {
            if (FootstepSounds* f = footsteps_.get()) f->PlayFootstep(floorHit_);
        } else if (isClimbing_) {
            if (Ladder* l = ladder_.get()) l->PlayFootstep();
        }
    }

    // 6. Groundedness for the next step.
    if (isClimbing_) {
        previouslyGrounded_ = isGrounded_;
    } else if (isGrounded_) {
        // In the take-off step isGrounded_ still holds the value from before the move, so this
        // becomes true. In the next step it is isJumping_ that keeps the jump's upward speed from
        // being zeroed below.
        previouslyGrounded_ = true;
    } else {
        // Walking off an edge starts the fall at vertical speed 0, not at the grounded -10.
        if (previouslyGrounded_ && !isJumping_) moveVector_.y = 0.0f;
        previouslyGrounded_ = false;
    }
}

void FirstPersonController::Update() { Look(); }

void FirstPersonController::Look() {
    const SmartInputManager* in = input_.get();
    const float ts = Time::timeScale();
    lookRotation.x += (in ? in->LookX() : 0.0f) * ts;
    lookRotation.y = Mathf::Clamp(lookRotation.y + (in ? in->LookY() : 0.0f) * ts, -maxLookAngleY, maxLookAngleY);
    if (::Animator* anim = Animator.get()) anim->SetFloat("Look", lookRotation.y);

    float pitchTilt = 0, yawTilt = 0, xOffset = 0, yOffset = 0;
    if (useHeadBob) {
        if (const HeadBob* bob = headBob_.get()) {
            pitchTilt = bob->xTilt() * tiltForce;
            yawTilt = bob->yTilt() * tiltForce;
            xOffset = bob->xPos() * posForce;
            yOffset = bob->yPos() * posForce;
        }
    }
    Transform* body = transform();
    if (Transform* cam = camera_.get()) {
        // The axis points to the left, so a positive look angle tilts the view up.
        const Quaternion pitch = nativeRotation_ * Quaternion::AngleAxis(lookRotation.y + pitchTilt, Vector3(-1, 0, 0));
        // Covers the share lookSmooth of the remaining turn per call: 1 would snap to the target,
        // smaller values trail behind it.
        cam->SetLocalRotation(Quaternion::Slerp(cam->localRotation(), pitch, lookSmooth));
        const Vector3 c = capsule_ ? capsule_->center() : standingCenter_;
        // Twice the centre's y is the top of the capsule, so the eye sinks and rises with the
        // crouch transition without code of its own.
        cam->SetLocalPosition({c.x + cameraOffset.x + xOffset, c.y * 2.0f + cameraOffset.y + yOffset, c.z + cameraOffset.z});
    }
    const Quaternion turn = nativeRotation_ * Quaternion::AngleAxis(lookRotation.x + yawTilt, Vector3::up);
    body->SetLocalRotation(Quaternion::Slerp(body->localRotation(), turn, lookSmooth));
}

void FirstPersonController::LateUpdate() { AnalyseVelocity(); }

void FirstPersonController::AnalyseVelocity() {
    const Transform* body = transform();
    deltaPosition_ = Vector2(Vector3::Dot(body->right(), velocity_), Vector3::Dot(body->forward(), velocity_));
    // The angle is measured from straight ahead, hence x before y. Moving right gives 90 degrees,
    // so sideways 1 and forward about 0; moving back gives forward -1. At rest the angle is 0,
    // which counts as forward and brings no slowdown.
    deltaAngle_ = std::atan2(deltaPosition_.x, deltaPosition_.y);
    sidewaysFactor_ = AngleMath::DeadZone(std::sin(deltaAngle_), kFactorDeadZone);
    forwardFactor_ = AngleMath::DeadZone(std::cos(deltaAngle_), kFactorDeadZone);
}

void FirstPersonController::OnJumpInput() {
    if (isClimbing_ || crouchTransition_ || !isGrounded_) return;
    // While crouched, the jump input stands the player up instead of jumping.
    if (isCrouched_) {
        ToggleCrouch();
        return;
    }
    if (canJump && canWalk && !jumpRequested_ && !isJumping_) jumpRequested_ = true;
}

void FirstPersonController::SetCrouched(bool crouched) {
    isCrouched_ = crouched;
    if (::Animator* anim = Animator.get()) anim->SetBool("Crouch", crouched);
    const auto listeners = *crouchListeners_;  // a listener may add or drop others
    for (const CrouchListener& l : listeners) l.fn(crouched);
}

void FirstPersonController::ToggleCrouch() {
    CharacterController* cc = capsule_.get();
    if (!canCrouch || isClimbing_ || crouchTransition_ || !isGrounded_ || !cc) return;
    // Holds off jumps and further toggles until CrouchRoutine ends. When the headroom test fails
    // no routine starts, so that path has to clear the flag itself.
    crouchTransition_ = true;
    if (!isCrouched_) {
        Vector3 target = standingCenter_;
        // Half the new height keeps the feet in place while the top comes down.
        target.y = crouchHeight * 0.5f;
        // The flag and the event come first: the transition follows over the next frames.
        SetCrouched(true);
        StartCoroutine(CrouchRoutine(crouchHeight, target));
        return;
    }
    RaycastHit hit;
    // Standing up needs room overhead. For a standing height of 2 the sphere travels from 0.75 to
    // 1.25 above the origin, and its radius reaches further; a hit leaves the player crouched.
    if (Physics::SphereCast(transform()->position() + Vector3(0, 0.75f, 0), cc->radius(), Vector3::up, hit,
                            standingHeight_ * 0.25f, groundMask, QueryTriggerInteraction::Ignore)) {
        crouchTransition_ = false;
        return;
    }
    SetCrouched(false);
    StartCoroutine(CrouchRoutine(standingHeight_, standingCenter_));
}

Routine FirstPersonController::CrouchRoutine(float targetHeight, Vector3 targetCenter) {
    float heightVelocity = 0.0f;
    Vector3 centerVelocity;
    for (;;) {
        // Fetched anew each frame, because the component may be gone after a wait.
        CharacterController* cc = capsule_.get();
        if (!cc) co_return;
        const float smooth = Time::fixedDeltaTime() * 5.0f;
        cc->SetHeight(Mathf::SmoothDamp(cc->height(), targetHeight, heightVelocity, smooth, Time::deltaTime()));
        cc->SetCenter(Vector3::SmoothDamp(cc->center(), targetCenter, centerVelocity, smooth, Mathf::Infinity,
                                          Time::deltaTime()));
        // Smoothing closes in on the target ever more slowly, so rounded lengths are compared; the
        // exact height and centre are set after the loop.
        if (AngleMath::Round(cc->center().magnitude(), 3) == AngleMath::Round(targetCenter.magnitude(), 3)) break;
        co_await WaitForNextFrame{};
    }
    if (CharacterController* cc = capsule_.get()) {
        cc->SetHeight(targetHeight);
        cc->SetCenter(targetCenter);
    }
    crouchTransition_ = false;
}

void FirstPersonController::DisableController() {
    SetEnabled(false);
    if (CharacterController* cc = capsule_.get()) {
        // The capsule shrinks but stays in place; standingHeight_ still holds the height read in
        // Awake.
        cc->SetHeight(0.1f);
        cc->SetRadius(0.1f);
    }
}

void FirstPersonController::SendDamage(int damage) {
    for (IDamageReceiver* r : gameObject()->GetComponents<IDamageReceiver>()) r->TakeDamage(damage);
}

void FirstPersonController::OnTriggerEnter(Collider& other) {
    Ladder* ladder = other.gameObject()->GetComponent<Ladder>();
    if (!ladder || !canClimb) return;
    // Removing the old entry first keeps each ladder in the list once, with the latest at the
    // back; dead references go at the same time.
    std::erase_if(ladders_, [ladder](const Ref<Ladder>& l) { return !l || l.get() == ladder; });
    ladders_.emplace_back(ladder);
    ladder_ = ladder;
    // This has to come before isClimbing_ is set, because ToggleCrouch refuses to act during a
    // climb.
    if (isCrouched_) ToggleCrouch();
    ladder->SetAudioSource(GetComponent<AudioSource>());
    moveVector_ = Vector3::zero;
    // Catching a ladder ends the fall, so the distance dropped so far deals no damage on a later
    // landing.
    fall_.Reset();
    isClimbing_ = true;
}

void FirstPersonController::OnTriggerExit(Collider& other) {
    Ladder* ladder = other.gameObject()->GetComponent<Ladder>();
    if (!ladder || !isClimbing_) return;
    std::erase_if(ladders_, [ladder](const Ref<Ladder>& l) { return !l || l.get() == ladder; });
    // A ladder of several pieces: leaving one piece while still in the next keeps the climb.
    if (!ladders_.empty()) {
        // The piece entered most recently among those still touched takes over.
        ladder_ = ladders_.back();
        return;
    }
    ladder_ = nullptr;
    isClimbing_ = false;
}

void FirstPersonController::OnControllerColliderHit(const ControllerColliderHit& hit) {
    if (!hit.rigidbody()) return;
    pushes_.push_back({Ref<Rigidbody>(hit.rigidbody()), hit.point, hit.moveDirection});
    // A contact reported outside the controller's own move has no later call to wait for, so it is
    // applied at once, judged by the flags of the last move.
    if (!moving_) ApplyPushes();
}

void FirstPersonController::ApplyPushes() {
    // The queue is emptied before the early return, so contacts of a move that touched only ground
    // are dropped and do not push in the next step.
    const std::vector<Push> pushes = std::move(pushes_);
    pushes_.clear();
    CharacterController* cc = capsule_.get();
    if (lastFlags_ == CollisionFlags::Below || !cc) return;
    for (const Push& p : pushes) {
        Rigidbody* body = p.body.get();
        // The mass is a divisor below, so zero must not get through.
        if (!body || body->isKinematic() || body->mass() <= 0.0f) continue;
        // VelocityChange ignores mass, so the division is done here: at speed 4 a body of mass 10
        // gains 0.5, and one of mass 1 gains 5.
        body->AddForceAtPosition(p.direction * (cc->velocity().magnitude() * 1.25f / body->mass()), p.point,
                                 ForceMode::VelocityChange);
    }
}
